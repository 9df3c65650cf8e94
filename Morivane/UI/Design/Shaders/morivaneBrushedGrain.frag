#version 440
// A faint brushed grain over the glass: fine horizontal streaks whose
// strength is `amount`.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float amount;
    vec2 size;
};
layout(binding = 1) uniform sampler2D source;

float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    vec2 p = qt_TexCoord0 * size;
    // streaks: the noise changes fast across rows and slowly along them
    float streak = hash(vec2(floor(p.y), floor(p.x / 24.0))) * 0.6 + hash(floor(p)) * 0.4;
    float n = (streak - 0.5) * 2.0 * amount;
    fragColor = vec4(clamp(c.rgb + n * c.a, 0.0, 1.0) , c.a) * qt_Opacity;
}
