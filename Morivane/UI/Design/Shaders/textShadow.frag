#version 440
// Draws the source over its own soft shadow, spread over `spread` pixels,
// and, when `outerSpread` is above 0, the two over a second, wider shadow
// of the source with its first one.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel;
    float spread;
    vec4 shadowColor;
    vec2 itemSize;
    float outerSpread;
    vec4 outerColor;
    float margin;
};
layout(binding = 1) uniform sampler2D source;

// The source's coverage around this pixel within `radius`, nearer taps
// weighing more: four rings of sixteen taps, dense enough that a wide
// shadow of thin strokes reads as one soft halo, not as copies of the text.
float coverage(float radius, float centre)
{
    float sum = centre * 4.0;
    float weight = 4.0;
    for (int ring = 1; ring <= 4; ++ring) {
        float r = radius * float(ring) / 4.0;
        float w = 5.0 - float(ring);
        for (int i = 0; i < 16; ++i) {
            float a = 6.2831853 * (float(i) + 0.5 * float(ring)) / 16.0;
            sum += texture(source, qt_TexCoord0 + texel * r * vec2(cos(a), sin(a))).a * w;
            weight += w;
        }
    }
    return sum / weight;
}

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    vec4 shadow = shadowColor * min(1.0, coverage(spread, c.a) * 1.6);
    vec4 inner = c + shadow * (1.0 - c.a);
    if (outerSpread <= 0.0) {
        fragColor = inner * qt_Opacity;
        return;
    }
    // the first shadow thickens every stroke by about its own radius: the
    // wide one is cast by that thicker outline, not by the bare strokes
    float thickened = min(1.0, coverage(outerSpread + spread, c.a) * (1.0 + spread / 1.5) * 1.6);
    vec4 outer = outerColor * thickened;
    fragColor = (inner + outer * (1.0 - inner.a)) * qt_Opacity;
}
