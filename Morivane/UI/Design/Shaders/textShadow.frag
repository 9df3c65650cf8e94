#version 440
// Draws the source over its own soft shadow, spread over `spread` pixels.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel;
    float spread;
    vec4 shadowColor;
    vec2 itemSize;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    // four rings of sixteen taps: dense enough that a wide shadow of thin
    // strokes reads as one soft halo, not as copies of the text
    float sum = 0.0;
    float weight = 0.0;
    for (int ring = 1; ring <= 4; ++ring) {
        float r = spread * float(ring) / 4.0;
        float w = 5.0 - float(ring);
        for (int i = 0; i < 16; ++i) {
            float a = 6.2831853 * (float(i) + 0.5 * float(ring)) / 16.0;
            sum += texture(source, qt_TexCoord0 + texel * r * vec2(cos(a), sin(a))).a * w;
            weight += w;
        }
    }
    sum = (sum + c.a * 4.0) / (weight + 4.0);
    vec4 shadow = shadowColor * min(1.0, sum * 1.6);
    fragColor = (c + shadow * (1.0 - c.a)) * qt_Opacity;
}
