#version 440
// The soft shadow of a rounded rectangle that sits `blur` pixels inside
// this item's edges, fading out over `blur` pixels.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
    float blur;
    vec4 shadowColor;
};

float roundedBox(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main()
{
    vec2 p = qt_TexCoord0 * size - size * 0.5;
    vec2 halfBox = max(size * 0.5 - vec2(blur), vec2(1.0));
    float d = roundedBox(p, halfBox, min(radius, min(halfBox.x, halfBox.y)));
    float a = 1.0 - smoothstep(-blur * 0.5, blur, d);
    fragColor = shadowColor * a * qt_Opacity;
}
