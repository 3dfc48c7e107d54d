/*
 * Compiles and links programs from shader files plus a set of defines, and feeds them uniforms by
 * name. Failures are logged and leave an object without a program, whose uniform calls then do
 * nothing. Uniform locations are looked up once per name and kept. The library builds each
 * combination of files and defines on first request and hands out the same object afterwards.
 */
#include "engine/render/gl/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/ShaderSource.h"

#include <glm/gtc/type_ptr.hpp>

namespace Engine {

namespace {

/// The #define lines go after "#version", which must stay the first line of the text.
std::string WithDefines(const std::string& source, std::span<const std::string> defines) {
    size_t lineEnd = source.find('\n');
    // A text that does not begin with "#version", or has no line break, comes back without the
    // defines.
    if (source.rfind("#version", 0) != 0 || lineEnd == std::string::npos) return source;
    std::string out = source.substr(0, lineEnd + 1);
    for (const std::string& define : defines) out += "#define " + define + "\n";
    // The source's second line is numbered 2 again, however many defines went in, so compile
    // messages match the source's own lines.
    out += "#line 2\n";
    out += source.substr(lineEnd + 1);
    return out;
}

// Returns 0 after logging when compilation fails; the caller then skips linking.
GLuint Compile(GLenum stage, const std::string& source, std::string_view name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("Shader {} does not compile: {}", name, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

Shader::Shader(std::string_view vertexFile, std::string_view fragmentFile, std::span<const std::string> defines)
    : name_(std::string(vertexFile) + "+" + std::string(fragmentFile)), generation_(GlContext::Generation()) {
    for (const std::string& define : defines) name_ += " " + define;
    auto vertexText = ReadShaderSource(vertexFile);
    auto fragmentText = ReadShaderSource(fragmentFile);
    if (!vertexText || !fragmentText) return;
    GLuint vertex = Compile(GL_VERTEX_SHADER, WithDefines(*vertexText, defines), vertexFile);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, WithDefines(*fragmentText, defines), fragmentFile);
    if (vertex && fragment) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            // The name is stored only after a successful link, so a nonzero program_ can be used.
            program_ = program;
        } else {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            Log::Error("Shader {} does not link: {}", name_, log);
            glDeleteProgram(program);
        }
    }
    // A shader still attached to a program is only marked here and goes when the program does. If
    // linking failed, the program is already deleted and the shader goes at once.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
}

Shader::~Shader() {
    // A name from an earlier context may belong to another object by now, so the generation must
    // match.
    if (program_ && GlContext::Alive() && generation_ == GlContext::Generation()) glDeleteProgram(program_);
}

void Shader::Use() const { glUseProgram(program_); }

int Shader::Location(std::string_view uniform) {
    auto found = locations_.find(uniform);
    if (found != locations_.end()) return found->second;
    std::string key(uniform);
    // A location of -1 is stored as well, so a uniform that the program lacks or the linker
    // removed is asked for only once.
    int location = program_ ? glGetUniformLocation(program_, key.c_str()) : -1;
    locations_.emplace(std::move(key), location);
    return location;
}

// glUniform calls write to the program in use, so Use() must come before this and every other Set.
// Samplers take this overload too, with the texture unit as the value.
void Shader::Set(std::string_view uniform, int value) {
    if (int l = Location(uniform); l >= 0) glUniform1i(l, value);
}
void Shader::Set(std::string_view uniform, float value) {
    if (int l = Location(uniform); l >= 0) glUniform1f(l, value);
}
void Shader::Set(std::string_view uniform, Vec2 value) {
    if (int l = Location(uniform); l >= 0) glUniform2fv(l, 1, glm::value_ptr(value));
}
void Shader::Set(std::string_view uniform, Vec3 value) {
    if (int l = Location(uniform); l >= 0) glUniform3fv(l, 1, glm::value_ptr(value));
}
void Shader::Set(std::string_view uniform, Vec4 value) {
    if (int l = Location(uniform); l >= 0) glUniform4fv(l, 1, glm::value_ptr(value));
}
void Shader::Set(std::string_view uniform, const Mat4& value) {
    if (int l = Location(uniform); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(value));
}
void Shader::SetArray(std::string_view uniform, std::span<const Vec4> values) {
    // values[0] below needs at least one element.
    if (values.empty()) return;
    if (int l = Location(uniform); l >= 0) glUniform4fv(l, GLsizei(values.size()), glm::value_ptr(values[0]));
}

void Shader::SetProperties(const std::map<std::string, Vec4, std::less<>>& properties) {
    // A program keeps its uniform values between draws. If the last call sent Tint and Glow and
    // this one has only Tint, uGlow is set to zero so the old glow does not carry over.
    for (const std::string& name : sentProperties_)
        if (!properties.contains(name)) Set("u" + name, Vec4(0));
    sentProperties_.clear();
    for (const auto& [name, value] : properties) {
        Set("u" + name, value);
        sentProperties_.push_back(name);
    }
}

Shader& ShaderLibrary::Get(std::string_view vertexFile, std::string_view fragmentFile,
                           std::vector<std::string> defines) {
    std::string key = std::string(vertexFile) + "|" + std::string(fragmentFile);
    // The order of the defines counts: A, B and B, A give different keys and so two programs.
    for (const std::string& define : defines) key += "|" + define;
    auto found = shaders_.find(key);
    if (found != shaders_.end()) return *found->second;
    auto shader = std::make_unique<Shader>(vertexFile, fragmentFile, defines);
    // The reference is taken before the pointer is moved into the map. The Shader itself stays
    // where it is on the heap, so adding others later does not disturb it. One that failed to
    // build is kept too, and is not compiled again on the next request.
    Shader& made = *shader;
    shaders_.emplace(std::move(key), std::move(shader));
    return made;
}

} // namespace Engine
