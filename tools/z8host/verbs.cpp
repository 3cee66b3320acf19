// The verb registry of z8host and the option parsing the verbs share.
#include "verbs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::vector<Verb>& Registry() {
  static std::vector<Verb> verbs;
  return verbs;
}

}  // namespace

VerbRegistration::VerbRegistration(const char* name, const char* usage, VerbFunction run) {
  Registry().push_back({name, usage, run});
}

const std::vector<Verb>& Verbs() {
  return Registry();
}

int VerbError(const std::string& message) {
  fprintf(stderr, "z8host: %s\n", message.c_str());
  return 1;
}

bool VerbArgs::Parse(const std::vector<std::string>& args,
                     const std::vector<std::string>& valueOptions,
                     const std::vector<std::string>& flags, std::string* error) {
  auto listed = [](const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& item : list)
      if (item == name) return true;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      positional.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    if (listed(valueOptions, name)) {
      if (i + 1 >= args.size()) {
        *error = "option " + arg + " needs a value";
        return false;
      }
      options.emplace_back(name, args[++i]);
    } else if (listed(flags, name)) {
      options.emplace_back(name, "");
    } else {
      *error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

bool VerbArgs::Has(const std::string& name) const {
  for (const auto& option : options)
    if (option.first == name) return true;
  return false;
}

bool VerbArgs::Integer(const std::string& name, int64_t lo, int64_t hi, int64_t* value,
                       std::string* error) const {
  for (const auto& option : options) {
    if (option.first != name) continue;
    const char* text = option.second.c_str();
    char* end = nullptr;
    errno = 0;
    long long number = strtoll(text, &end, 10);
    if (errno || end == text || *end || number < lo || number > hi) {
      *error = "--" + name + " needs a whole number from " + std::to_string(lo) + " to " +
               std::to_string(hi) + ", not \"" + option.second + "\"";
      return false;
    }
    *value = number;
  }
  return true;
}

bool VerbArgs::Text(const std::string& name, std::string* value) const {
  bool found = false;
  for (const auto& option : options) {
    if (option.first != name) continue;
    *value = option.second;
    found = true;
  }
  return found;
}

bool VerbArgs::Number(const std::string& name, double lo, double hi, double* value,
                      std::string* error) const {
  for (const auto& option : options) {
    if (option.first != name) continue;
    const char* text = option.second.c_str();
    char* end = nullptr;
    errno = 0;
    double number = strtod(text, &end);
    if (errno || end == text || *end || !std::isfinite(number) || number < lo || number > hi) {
      char range[96];
      snprintf(range, sizeof(range), " needs a number from %g to %g", lo, hi);
      *error = "--" + name + range + ", not \"" + option.second + "\"";
      return false;
    }
    *value = number;
  }
  return true;
}
