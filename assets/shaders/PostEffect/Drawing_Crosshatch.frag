#version 300 es
// A drawn look: the picture as pen hatching on paper. The lighter the tone, the fewer layers of strokes
// cross it, each layer at its own slant; the strokes lie four stroke widths apart and wobble slowly, as a
// hand would draw them, while the paper keeps a wash of the picture's colour.
precision highp float;

in vec2 vUV;
out vec4 fragColor;

uniform sampler2D uScene;
uniform vec4 u_TimeX;            // x: seconds, wrapping at 100
uniform vec4 u_Distortion;       // x: stroke width, pixels
uniform vec4 u_ScreenResolution; // xy: the picture's size, pixels

// 1 on paper, 0 on a stroke of this layer.
float Paper(vec2 pixel, float slant, float width) {
    vec2 across = vec2(cos(slant), sin(slant));
    float spacing = 4.0 * width;
    float d = abs(mod(dot(pixel, across), spacing) - 0.5 * spacing);
    return smoothstep(0.5 * width - 0.5, 0.5 * width + 0.5, d);
}

void main() {
    vec3 colour = texture(uScene, vUV).rgb;
    float tone = dot(colour, vec3(0.299, 0.587, 0.114));
    float width = max(u_Distortion.x, 1.0);
    vec2 pixel = vUV * u_ScreenResolution.xy;
    pixel += 0.35 * width * vec2(sin(pixel.y * 0.031 + u_TimeX.x), sin(pixel.x * 0.027 + 1.3 * u_TimeX.x));

    float paper = 1.0;
    if (tone < 0.85) paper = min(paper, Paper(pixel, 0.785, width));
    if (tone < 0.6) paper = min(paper, Paper(pixel, -0.785, width));
    if (tone < 0.4) paper = min(paper, Paper(pixel, 0.0, width));
    if (tone < 0.2) paper = min(paper, Paper(pixel + 2.0 * width, 1.571, width));

    vec3 sheet = mix(vec3(0.97, 0.95, 0.9), colour, 0.3);
    vec3 ink = vec3(0.12, 0.11, 0.13);
    fragColor = vec4(mix(ink, sheet, paper), 1.0);
}
