// The options of `z8host show` and the editor's size, for both editor hosts.
#include "show_options.h"

#include "loader/plugin_instance.h"
#include "verbs.h"

bool ParseShowOptions(const std::vector<std::string>& args, ShowOptions* show, std::string* error) {
  VerbArgs options;
  if (!options.Parse(args, {"program", "screenshot"}, {"small"}, error)) return false;
  if (options.Positional().size() != 1) {
    *error = "show needs one MODULE";
    return false;
  }
  show->module = options.Positional()[0];
  if (options.Has("program") && !options.Integer("program", 0, 0x7FFFFFFF, &show->program, error))
    return false;
  options.Text("screenshot", &show->screenshot);
  show->small = options.Has("small");
  return true;
}

EditorSize AskRect(PluginInstance& plugin) {
  ERect* rect = nullptr;
  EditorSize size;
  if (plugin.Dispatch(effEditGetRect, 0, 0, &rect) && rect) {
    size.width = rect->right - rect->left;
    size.height = rect->bottom - rect->top;
  }
  return size;
}
