#pragma once
// A linked GLSL program with its uniforms looked up by name.
#include <string>

namespace app {

// The first lines of every stage's source, put there by Shader::Build: GLSL 3.30 on the desktop,
// GLSL ES 3.00 with its precisions in the browser. Sources start after them.
extern const char* const kShaderHeader;

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles and links, each source after kShaderHeader; false with the compiler's log in *error.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const;
  int Uniform(const char* name) const;
  unsigned program() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace app
