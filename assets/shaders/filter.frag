#version 300 es
// The last pass of a camera: colour grading (tint, saturation, contrast, brightness) and a fade to a
// colour, over the finished picture.
precision mediump float;

in vec2 vUV;
out vec4 fragColor;

uniform sampler2D uScene;
uniform vec4 uTint;
uniform float uSaturation;
uniform float uContrast;
uniform float uBrightness;
uniform vec4 uFade;  // colour and amount in alpha

void main() {
    vec3 c = texture(uScene, vUV).rgb * uTint.rgb;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    c *= uBrightness;
    c = mix(c, uFade.rgb, uFade.a);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
