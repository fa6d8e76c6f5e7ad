// The recolouring programs of image nodes, run on the CPU over a picture, and the one cache that
// loads each program once per run.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// A loaded program: computes the output pixels of a destination size from float uniforms and a sampler.
class FragmentProgram {
public:
    using Kernel = std::function<QImage(const std::vector<float> &uniforms, const QImage &sampler, QSize size)>;

    explicit FragmentProgram(Kernel kernel) : kernel_(std::move(kernel)) {}
    QImage run(const std::vector<float> &uniforms, const QImage &sampler, QSize size) const
    {
        return kernel_(uniforms, sampler, size);
    }

private:
    Kernel kernel_;
};

// One node's instance of a program, with its own uniforms and image sampler 0.
class FragmentShader {
public:
    explicit FragmentShader(std::shared_ptr<const FragmentProgram> program) : program_(std::move(program)) {}

    void setFloat(int index, float value);
    float floatAt(int index) const { return index < int(uniforms_.size()) ? uniforms_[size_t(index)] : 0.f; }
    int uniformCount() const { return int(uniforms_.size()); }
    void setImageSampler(int index, const QImage &image);

    // The shaded pixels over (0, 0, size).
    QImage render(QSize size) const { return program_->run(uniforms_, sampler_, size); }

private:
    std::shared_ptr<const FragmentProgram> program_;
    std::vector<float> uniforms_;
    QImage sampler_;
};

// Fills float uniforms in order from index 0.
class UniformsSetter {
public:
    explicit UniformsSetter(FragmentShader &shader, int index = 0) : shader_(shader), index_(index) {}

    void setFloat(double value) { shader_.setFloat(index_++, float(value)); }
    void setSize(const QSizeF &size)
    {
        setFloat(size.width());
        setFloat(size.height());
    }
    void setColor(const QColor &color);
    int index() const { return index_; }

private:
    FragmentShader &shader_;
    int index_;
};

struct SetUniforms {
    // Runs fill with a setter at index 0 and answers the next free index.
    static int setFloatUniforms(FragmentShader &shader, const std::function<void(UniformsSetter &)> &fill);
};

class LabelShadersBinding {
public:
    static constexpr const char *colorTransformFilter = "packages/ostrel/lib/src/shaders/frag/color_transform_filter";
    static constexpr const char *whiteToTransparentFilter =
        "packages/ostrel/lib/src/shaders/frag/white_to_transparent_filter";

    static LabelShadersBinding &instance();

    // The program of an asset, loaded on first use; empty (with a diagnostic line) for an unknown asset.
    std::shared_ptr<const FragmentProgram> loadFragmentProgram(const QString &asset);

private:
    std::map<QString, std::shared_ptr<const FragmentProgram>> programs_;
};
