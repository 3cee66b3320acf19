// The verbs of z8host: each verb file registers itself with a name, a usage line and its
// function, so that a verb is added by adding its file. Also the option parsing they share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using VerbFunction = int (*)(const std::vector<std::string>& args);

struct VerbRegistration {
  VerbRegistration(const char* name, const char* usage, VerbFunction run);
};

struct Verb {
  const char* name;
  const char* usage;
  VerbFunction run;
};
const std::vector<Verb>& Verbs();

// Command-line arguments: positional ones in order, "--name value" options and "--flag"s.
class VerbArgs {
 public:
  // valueOptions take a value, flags take none. False with *error for any other "--x" or a
  // missing value.
  bool Parse(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
             const std::vector<std::string>& flags, std::string* error);
  const std::vector<std::string>& Positional() const { return positional; }
  bool Has(const std::string& name) const;
  // The option's number within lo..hi; false with *error when it is not one.
  bool Integer(const std::string& name, int64_t lo, int64_t hi, int64_t* value,
               std::string* error) const;
  bool Number(const std::string& name, double lo, double hi, double* value,
              std::string* error) const;
  // The option's text; false when the option is not given.
  bool Text(const std::string& name, std::string* value) const;

 private:
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;
};

// Prints "z8host: message" to stderr and answers 1 (the exit status of a failed verb).
int VerbError(const std::string& message);
