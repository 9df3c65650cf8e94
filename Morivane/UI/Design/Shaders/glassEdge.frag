#version 440
// A one-pixel line inside the border of a rounded rectangle, coloured by a
// vertical gradient of three stops (top, `middleAt`, bottom). Drawn in
// bands along the border: `area` is this band's part of the whole rectangle
// (x, y, width, height, as fractions of it).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
    float lineWidth;
    float middleAt;
    vec4 edgeTop;
    vec4 edgeMiddle;
    vec4 edgeBottom;
    vec4 area;
};

float roundedBox(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main()
{
    vec2 uv = area.xy + qt_TexCoord0 * area.zw;
    vec2 p = uv * size - size * 0.5;
    float d = roundedBox(p, size * 0.5, min(radius, min(size.x, size.y) * 0.5));
    // covered where the pixel lies between the border and lineWidth inside it
    float coverage = clamp(0.5 - d, 0.0, 1.0) * clamp(d + lineWidth + 0.5, 0.0, 1.0);
    float t = uv.y;
    vec4 c = t < middleAt ? mix(edgeTop, edgeMiddle, t / middleAt) : mix(edgeMiddle, edgeBottom, (t - middleAt) / (1.0 - middleAt));
    fragColor = c * coverage * qt_Opacity;
}
