#version 440
// Fades the source out towards either end: `leading` and `trailing` (0 to
// 1) switch a 12-pixel clear band and a 36-pixel ramp on at that end.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float span;
    float leading;
    float trailing;
};
layout(binding = 1) uniform sampler2D source;

float ramp(float d, float on)
{
    float a = clamp((d - 12.0) / 36.0, 0.0, 1.0);
    return mix(1.0, a, on);
}

void main()
{
    float x = qt_TexCoord0.x * span;
    float a = ramp(x, leading) * ramp(span - x, trailing);
    fragColor = texture(source, qt_TexCoord0) * a * qt_Opacity;
}
