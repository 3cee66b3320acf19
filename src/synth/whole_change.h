// Makes every change of one call (a program selection, a chunk, a patch or tuning file) one
// change for the audio thread: while the host renders, the calling thread's parameter calls
// only update what the host reads back, and the end of the outermost scope hands the whole
// state over at once, so the audio thread never renders half of it.
#pragma once

class Z8Synth;

class Z8WholeChange {
 public:
  explicit Z8WholeChange(Z8Synth& z);
  ~Z8WholeChange();
  Z8WholeChange(const Z8WholeChange&) = delete;
  Z8WholeChange& operator=(const Z8WholeChange&) = delete;

  // True while the calling thread is inside a whole change of z.
  static bool Open(const Z8Synth& z);

 private:
  Z8Synth& z;
  bool outermost = false;
};
