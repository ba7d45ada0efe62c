/*
 * Builds a GL program from a vertex and a fragment source. Compile makes a shader object of each,
 * and Build links the two only if neither gave back a log. A GL context must be current for all of
 * it, and for destroying a built Shader.
 */
#include "app/shader.h"

#include "app/gl_api.h"

namespace app {

#ifdef __EMSCRIPTEN__
const char* const kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* const kShaderHeader = "#version 330 core\n";
#endif

namespace {
std::string Compile(GLenum stage, const char* source, GLuint* out) {
  const GLuint s = glCreateShader(stage);
  const char* parts[2] = {kShaderHeader, source};
  // GL reads the two strings as one source. The header goes first because #version must precede
  // all other code; null lengths mean both end in a zero.
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    return log;
  }
  *out = s;
  return {};
}
}  // namespace

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string* error) {
  GLuint vs = 0, fs = 0;
  std::string log = Compile(GL_VERTEX_SHADER, vertexSource, &vs);
  if (log.empty()) log = Compile(GL_FRAGMENT_SHADER, fragmentSource, &fs);
  if (!log.empty()) {
    // The vertex stage may have compiled before the fragment stage failed.
    if (vs) glDeleteShader(vs);
    *error = "shader '" + name + "' does not compile: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked here and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetProgramInfoLog(program_, sizeof buf, nullptr, buf);
    *error = "shader '" + name + "' does not link: " + buf;
    return false;
  }
  return true;
}

void Shader::Use() const { glUseProgram(program_); }

// Gives -1 for a name the linked program doesn't use; glUniform calls ignore that location.
int Shader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace app
