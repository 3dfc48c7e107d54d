#pragma once
// A linked GPU program made from a vertex and a fragment file, with its uniform locations cached.
// Variants of one pair of files differ by the #define lines put after the version line ("SKINNED").
// Main thread only, with the context current.

#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Lets maps keyed by std::string be searched with a string_view without making a string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

class Shader {
public:
    /// Compiles and links; an invalid shader (logged) draws nothing.
    Shader(std::string_view vertexFile, std::string_view fragmentFile, std::span<const std::string> defines = {});
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    bool Valid() const { return program_ != 0; }
    const std::string& Name() const { return name_; }
    void Use() const;

    /// -1 when the program has no such uniform (optimised away or misspelt); setting -1 does nothing.
    int Location(std::string_view uniform);
    void Set(std::string_view uniform, int value);
    void Set(std::string_view uniform, float value);
    void Set(std::string_view uniform, Vec2 value);
    void Set(std::string_view uniform, Vec3 value);
    void Set(std::string_view uniform, Vec4 value);
    void Set(std::string_view uniform, Color value) { Set(uniform, value.ToVec4()); }
    void Set(std::string_view uniform, const Mat4& value);
    void SetArray(std::string_view uniform, std::span<const Vec4> values);
    /// Named values as "u" + name; names sent before and missing now go back to zero, because a program
    /// keeps its uniforms from one material to the next.
    void SetProperties(const std::map<std::string, Vec4, std::less<>>& properties);

private:
    std::string name_;
    unsigned program_ = 0;
    unsigned generation_ = 0; ///< of the context that made the program
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> locations_;
    std::vector<std::string> sentProperties_;
};

/// Programs by file pair and defines, made on first use and kept for the context's life.
class ShaderLibrary {
public:
    Shader& Get(std::string_view vertexFile, std::string_view fragmentFile, std::vector<std::string> defines = {});
    /// A program remembered under a small number (a material's shader family and variant), so that the
    /// per-draw look-up builds no strings; `make` runs on first use of the number.
    template <class Make>
    Shader& Variant(unsigned key, Make&& make) {
        if (key >= variants_.size()) variants_.resize(key + 1, nullptr);
        if (!variants_[key]) variants_[key] = &make();
        return *variants_[key];
    }
    void Clear() {
        shaders_.clear();
        variants_.clear();
    }

private:
    std::unordered_map<std::string, std::unique_ptr<Shader>> shaders_;
    std::vector<Shader*> variants_;
};

} // namespace Engine
