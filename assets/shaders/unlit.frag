#version 300 es
// Self-lit surfaces: particles, lines, trails, sprites, interface planes in the world and blob shadows
// (which darken what is behind them when drawn with multiply blending). Only those with a picture
// (TEXTURED) read one.
precision highp float;

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
#ifdef INSTANCED
flat in vec4 vInstanceTint;  // each instance's own paint over the material's colour
#endif
out vec4 fragColor;

uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uVertexColors;
uniform float uMultiply;
uniform float uAdditive;
uniform vec4 uEmission;
uniform vec4 uFogColor;
uniform vec3 uFog;
uniform vec3 uCameraPos;

void main() {
#ifdef TEXTURED
    vec4 color = texture(uTexture, vUV) * uColor;
#else
    vec4 color = uColor;
#endif
#ifdef INSTANCED
    color *= vInstanceTint;
#endif
    color *= mix(vec4(1.0), vColor, uVertexColors);
    color.rgb += uEmission.rgb;
    float fog = uFog.z * clamp((distance(vWorldPos, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    if (uMultiply > 0.5) {
        // Multiply blending: white leaves the scene as it is; fog fades the darkening out.
        fragColor = vec4(mix(vec3(1.0), color.rgb, color.a * (1.0 - fog)), 1.0);
    } else if (uAdditive > 0.5) {
        // Added light fades out in fog instead of adding the fog colour again.
        fragColor = vec4(color.rgb * (1.0 - fog), color.a);
    } else {
        fragColor = vec4(mix(color.rgb, uFogColor.rgb, fog), color.a);
    }
}
