// Walks a folder tree depth first: in each folder first its subfolders (each walked before the
// next), then the entries with the extension of the start name's kind, then one false answer.
#pragma once

#include <cstdint>

#include "core/ifilename.h"
#include "core/tbase.h"

class IFileSearch : public virtual IBase {
 public:
  // The next entry into out (a subfolder with an empty folder, a matching entry with its
  // folder), or false where a folder has been finished. False for good once the start folder
  // has been finished.
  virtual bool Next(IFileName* out) = 0;
};

// start's folder is the folder to walk and its kind chooses the extension; mode is kept and not
// used (the walk always enters subfolders).
IFileSearch* NewFileSearch(IFileName* start, int32_t mode);
