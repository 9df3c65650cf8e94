#version 440
// The splash's sky: night fading to a day sky and back, lit around the sun
// and, at dusk, around the lantern's lamp. y runs up from the bottom edge.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float t;
    vec2 sun;
    float lamp;
    float night;
    float daylight;
};

float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

void main()
{
    vec2 p = qt_TexCoord0 * size;
    vec2 uv = vec2(qt_TexCoord0.x, 1.0 - qt_TexCoord0.y);
    float aspect = size.x / size.y;

    // twilight: the warm sky between night and day
    vec3 duskTop = vec3(0.24, 0.20, 0.42);
    vec3 duskLow = vec3(0.93, 0.58, 0.40);
    vec3 dayTop = vec3(0.50, 0.71, 0.91);
    vec3 dayLow = vec3(0.96, 0.88, 0.74);
    vec3 nightTop = vec3(0.055, 0.050, 0.16);
    vec3 nightLow = vec3(0.20, 0.15, 0.34);

    float h = smoothstep(0.0, 1.0, uv.y);
    vec3 dusk = mix(duskLow, duskTop, h);
    vec3 day = mix(dayLow, dayTop, h);
    vec3 dark = mix(nightLow, nightTop, h);
    vec3 sky = mix(dusk, day, daylight);
    sky = mix(sky, dark, night);

    // the sun's light, wide and soft, fading below the horizon
    vec2 d = vec2((uv.x - sun.x) * aspect, uv.y - sun.y);
    float sunUp = smoothstep(-0.08, 0.12, sun.y);
    float glow = exp(-dot(d, d) * 9.0) * 0.55 + exp(-dot(d, d) * 180.0) * 0.9;
    sky += vec3(1.0, 0.80, 0.52) * glow * sunUp * (1.0 - 0.7 * night);

    // stars at night, twinkling slowly
    vec2 cell = floor(p / 6.0);
    float star = step(0.985, hash(cell));
    float twinkle = 0.6 + 0.4 * sin(t * 2.0 + hash(cell + 7.0) * 6.2831);
    vec2 inCell = fract(p / 6.0) - 0.5;
    float dotShape = smoothstep(0.22, 0.0, length(inCell));
    sky += vec3(1.0, 0.97, 0.9) * star * dotShape * twinkle * night * smoothstep(0.25, 0.7, uv.y);

    // the lamp's warm pool under the word
    vec2 l = vec2((uv.x - 0.5) * aspect, uv.y - 0.3);
    sky += vec3(1.0, 0.70, 0.38) * exp(-dot(l, l) * 6.0) * 0.35 * lamp;

    // the picture's rounded corners (27 points), antialiased
    vec2 q = abs(p - size * 0.5) - (size * 0.5 - 27.0);
    float edge = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 27.0;
    float inside = clamp(0.5 - edge, 0.0, 1.0);
    fragColor = vec4(clamp(sky, 0.0, 1.0) * inside, inside) * qt_Opacity;
}
