#pragma once
// Writes the session's input in the replay format (input_replay.h), one line per event as it
// happens and one per frame with its time step, so a run that is killed still leaves what it
// recorded (up to its last second of frames).
#include <cstdio>
#include <string>

#include "app/input_replay.h"

namespace app {

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // False (with the reason in *error) when the file cannot be written.
  bool Open(const std::string& path, std::string* error);
  bool isOpen() const { return file_ != nullptr; }
  void Write(const ReplayEvent& e);
  // A '#' line with the screen size in pixels: positions are fractions of the screen, but the
  // game's reactions are in pixels, so the same frames need the same size.
  void NoteScreen(int width, int height);
  void Close();

 private:
  static constexpr int kFramesPerFlush = 60;
  std::FILE* file_ = nullptr;
  int unflushedFrames_ = 0;
  double lastTime_ = 0;
};

}  // namespace app
