/*
 * Runs the recolouring programs of pictures on the CPU. LabelShadersBinding hands out a shared
 * program by asset name, a FragmentShader adds its own uniforms and picture, and UniformsSetter
 * fills the uniforms by position. Each kernel reads its values by fixed index, so the fill order
 * must match the kernel. Rendering scales the picture to the requested size first and then decides
 * pixel by pixel.
 */
#include "ostrel/label_shaders_binding.h"

#include <QColor>
#include <QDebug>

void FragmentShader::setFloat(int index, float value)
{
    // Slots skipped over become 0: setting index 5 on an empty shader makes six slots, the first
    // five 0. The index must not be negative.
    if (index >= int(uniforms_.size()))
        uniforms_.resize(size_t(index) + 1, 0.f);
    uniforms_[size_t(index)] = value;
}

void FragmentShader::setImageSampler(int index, const QImage &image)
{
    // The kernels take a single picture, so other sampler indexes are ignored.
    if (index == 0)
        sampler_ = image;
}

void UniformsSetter::setColor(const QColor &color)
{
    // Takes four slots in the order red, green, blue, alpha, each from 0 to 1 and not
    // premultiplied.
    setFloat(color.red() / 255.0);
    setFloat(color.green() / 255.0);
    setFloat(color.blue() / 255.0);
    setFloat(color.alpha() / 255.0);
}

int SetUniforms::setFloatUniforms(FragmentShader &shader, const std::function<void(UniformsSetter &)> &fill)
{
    UniformsSetter setter(shader, 0);
    fill(setter);
    return setter.index();
}

namespace {

// Pixels of the picture that count as ink: covered and darker than the threshold. The ink takes the
// node colour; with reverse, the rest of the box does and the ink stays clear.
QImage colorTransform(const std::vector<float> &u, const QImage &sampler, QSize size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Slot 0 is the threshold, 3 to 6 the colour and 7 the reverse flag, hence at least eight
    // uniforms. With fewer, or with no picture, the result stays fully transparent.
    if (sampler.isNull() || size.isEmpty() || u.size() < 8)
        return out;
    const float threshold = u[0];
    const QColor color = QColor::fromRgbF(u[3], u[4], u[5], u[6]);
    const bool reverse = u[7] > 0.5f;
    const QRgb ink = qPremultiply(color.rgba());
    // Luminance needs plain ARGB32: in premultiplied form a half transparent white pixel would
    // read as mid grey and could pass for ink.
    const QImage source = sampler.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = in[x];
            const float luminance = (0.299f * qRed(p) + 0.587f * qGreen(p) + 0.114f * qBlue(p)) / 255.f;
            const bool isInk = qAlpha(p) >= 128 && luminance < threshold;
            // The comparison acts as an exclusive or: without reverse ink pixels are coloured,
            // with reverse the others are, including those with alpha below 128.
            line[x] = isInk != reverse ? ink : 0;
        }
    }
    return out;
}

// Turns white into transparency and keeps everything else.
QImage whiteToTransparent(const std::vector<float> &, const QImage &sampler, QSize size)
{
    QImage out = sampler.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        // All three channels must exceed 240: (241, 241, 241) is cleared, (240, 255, 255) stays.
        for (int x = 0; x < out.width(); ++x)
            if (qRed(line[x]) > 240 && qGreen(line[x]) > 240 && qBlue(line[x]) > 240)
                line[x] = 0;
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

LabelShadersBinding &LabelShadersBinding::instance()
{
    static LabelShadersBinding binding;
    return binding;
}

std::shared_ptr<const FragmentProgram> LabelShadersBinding::loadFragmentProgram(const QString &asset)
{
    if (auto it = programs_.find(asset); it != programs_.end())
        return it->second;
    std::shared_ptr<const FragmentProgram> program;
    if (asset == QLatin1String(colorTransformFilter))
        program = std::make_shared<FragmentProgram>(&colorTransform);
    else if (asset == QLatin1String(whiteToTransparentFilter))
        program = std::make_shared<FragmentProgram>(&whiteToTransparent);
    // A failure is not cached, so each further request warns again. Callers must check for null
    // before building a shader, as render dereferences the program.
    if (!program) {
        programs_.erase(asset);
        qWarning().noquote() << QStringLiteral("着色器编译失败: ") + QStringLiteral("no program for %1").arg(asset);
        return nullptr;
    }
    programs_.emplace(asset, program);
    return program;
}
