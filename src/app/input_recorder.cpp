#include "app/input_recorder.h"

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
             "# T focus-lost | T focus-gained | T quit; T in seconds since the start, X and Y from 0 to 1 (top left)\n",
             file_);
  return true;
}

void InputRecorder::Write(const ReplayEvent& e) {
  if (!file_) return;
  std::fputs(FormatReplayEvent(e).c_str(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void InputRecorder::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace app
