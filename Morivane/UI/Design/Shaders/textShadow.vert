#version 440
// Grows the layer's quad by `margin` on every side: the layer holds the
// target and the margin its shadows need, and is drawn at its own size.
layout(location = 0) in vec4 qt_Vertex;
layout(location = 1) in vec2 qt_MultiTexCoord0;
layout(location = 0) out vec2 qt_TexCoord0;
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

void main()
{
    qt_TexCoord0 = qt_MultiTexCoord0;
    vec2 grown = qt_Vertex.xy * (itemSize + 2.0 * margin) / max(itemSize, vec2(1.0)) - vec2(margin);
    gl_Position = qt_Matrix * vec4(grown, qt_Vertex.zw);
}
