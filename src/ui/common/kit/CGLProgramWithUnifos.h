/*
 * Lets drawing code set shader uniforms by name from plain numbers or vectors. Names are announced
 * with `attachUniform`; afterwards every setter checks the size and ends in `pass`, which hands a
 * copy of the numbers to the base class. The order matters: a value passed before its name is
 * attached is dropped and has to be passed again.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/engine/render/ShaderProgram.h"

/// A shader program whose uniforms are set by name. A name that was not attached, or a size that GL has no type for,
/// sets nothing.
class CGLProgramWithUnifos : public engine::ShaderProgram {
public:
    using ShaderProgram::ShaderProgram;

    void attachUniform(const std::string& name) { attached_.insert(name); }

    void passUnifoValue1f(const std::string& name, float value) { passUnifoValueNfv(name, &value, 1); }
    void passUnifoValue1i(const std::string& name, int value) { passUnifoValueNiv(name, &value, 1); }
    void passUnifoValueNfv(const std::string& name, const float* values, size_t n) {
        passUnifoValueNfvN(name, values, n, 1);
    }
    /// `count` vectors of `n` components.
    void passUnifoValueNfvN(const std::string& name, const float* values, size_t n, size_t count) {
        // `n` is the size of one vector, so only it is limited; `count` is passed on as given.
        if (isVector(n)) pass(name, Uniform::Kind::Float, values, n, count);
    }
    void passUnifoValueNiv(const std::string& name, const int* values, size_t n) {
        if (isVector(n)) pass(name, Uniform::Kind::Int, values, n, 1);
    }
    void passUnifoValueMatrixNfv(const std::string& name, const float* values, size_t cells) {
        // The cells of a 2x2, 3x3 or 4x4 matrix.
        if (cells == 4 || cells == 9 || cells == 16) pass(name, Uniform::Kind::Matrix, values, cells, 1);
    }

    // The vector's length chooses the type: three values set a vector of three, and an empty or
    // longer than four-element vector sets nothing.
    void passUnifoValueNfv(const std::string& name, const std::vector<float>& values) {
        passUnifoValueNfv(name, values.data(), values.size());
    }
    void passUnifoValueNiv(const std::string& name, const std::vector<int>& values) {
        passUnifoValueNiv(name, values.data(), values.size());
    }
    void passUnifoValueMatrixNfv(const std::string& name, const std::vector<float>& values) {
        passUnifoValueMatrixNfv(name, values.data(), values.size());
    }

private:
    static bool isVector(size_t components) { return components >= 1 && components <= 4; }

    // Reads `width * count` numbers, so `values` must point at that many: three vectors of two
    // need six. Integers are stored as floats too, with `kind` telling them apart, and are exact
    // up to 16777216.
    template <class Number>
    void pass(const std::string& name, Uniform::Kind kind, const Number* values, size_t width, size_t count) {
        if (attached_.contains(name))
            setUniformValues(name, {kind, width, std::vector<float>(values, values + width * count)});
    }

    std::set<std::string> attached_;
};
