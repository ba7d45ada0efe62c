/*
 * Encodes RGB pixels as a PNG into a stdio file opened here, and can test a path beforehand. The
 * encoder passes its bytes to a callback that returns nothing, so a failed write is found
 * afterwards on the stream. Both public functions return false with a reason for the caller.
 */
#include "app/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

namespace app {

namespace {
void WriteToFile(void* context, void* data, int size) {
  std::fwrite(data, 1, static_cast<std::size_t>(size), static_cast<std::FILE*>(context));
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, std::string* error) {
  // The cast makes the product a size_t one; a 2 by 2 picture needs exactly 12 bytes.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    *error = "no picture to write";
    return false;
  }
  auto fail = [&](int err) {
    *error = "cannot write the picture '" + path + "': " + std::strerror(err);
    return false;
  };
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(errno);
  // Written through our own file, so that a failure comes with the system's reason.
  const bool encoded = stbi_write_png_to_func(WriteToFile, file, width, height, 3, rgb.data(), width * 3) != 0;
  const bool written = std::ferror(file) == 0;
  // Kept before fclose, which can set errno itself.
  const int err = errno;
  // Buffered bytes may reach the file only at the close, so its failure counts too.
  if (std::fclose(file) != 0 || !written) return fail(written ? errno : err);
  if (!encoded) {
    *error = "cannot write the picture '" + path + "': the encoder failed";
    return false;
  }
  return true;
}

bool CanWriteFile(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  bool made = false;
  if (fd < 0 && errno == ENOENT) {
    // O_EXCL fails if the file has appeared meanwhile, so only a file made here is removed below.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    made = fd >= 0;
  }
  if (fd < 0) {
    *error = "cannot write the picture '" + path + "': " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  if (made) ::unlink(path.c_str());
  return true;
}

}  // namespace app
