#pragma once
// A linked GLSL program with its uniforms looked up by name.
#include <string>

namespace app {

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles and links; false with the compiler's log in *error.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const;
  int Uniform(const char* name) const;
  unsigned program() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace app
