#version 440
// Uncovers the source from the top down: fully shown down to half of
// `reach`, fading to nothing at `reach` (both in points from the top).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float reach;
    float span;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float y = qt_TexCoord0.y * span;
    float shown = reach <= 0.0 ? 0.0 : 1.0 - clamp((y - 0.5 * reach) / (0.5 * reach), 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * shown * qt_Opacity;
}
