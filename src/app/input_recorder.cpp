#include "app/input_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace app {

InputRecorder::~InputRecorder() { Close(); }

bool InputRecorder::Open(const std::string& path, std::string* error) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    *error = "cannot write the input record '" + path + "': " + std::strerror(errno);
    return false;
  }
  std::fputs("# rover input record: T down X Y | T move X Y | T up | T key NAME | T pause | T resume |\n"
             "# T focus-lost | T focus-gained | T quit | T frame DT; T in seconds since the start, X and Y from 0 to 1\n"
             "# (top left), DT the frame's time step; the events before a frame line come before that frame\n",
             file_);
  return true;
}

void InputRecorder::Write(const ReplayEvent& e) {
  if (!file_) return;
  // Events of a replay keep their own times among the live ones; the file never goes back.
  ReplayEvent line = e;
  line.time = std::max(line.time, lastTime_);
  lastTime_ = line.time;
  std::fputs(FormatReplayEvent(line).c_str(), file_);
  std::fputc('\n', file_);
  // Every event reaches the file at once; frames, which come 60 times a second, in batches.
  if (e.kind != ReplayEventKind::Frame || ++unflushedFrames_ >= kFramesPerFlush) {
    std::fflush(file_);
    unflushedFrames_ = 0;
  }
}

void InputRecorder::NoteScreen(int width, int height) {
  if (!file_) return;
  std::fprintf(file_, "# played on a %dx%d screen: replay with --resolution %dx%d for the same frames\n", width, height, width, height);
  std::fflush(file_);
}

void InputRecorder::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace app
