#version 300 es
// Sunlit surfaces: warm sun, cool sky light from above, warmer bounce from below, baked vertex darkening,
// sun shadows from the shadow map (SHADOWS) and linear fog into the horizon colour. Only surfaces with a
// picture (TEXTURED) read one; the rest are their colour.
precision highp float;
precision highp sampler2DShadow;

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
uniform vec3 uSunDir;
uniform vec4 uSunColor;
uniform float uShadowStrength;
uniform vec4 uAmbientSky;
uniform vec4 uAmbientGround;
uniform vec4 uFogColor;
uniform vec3 uFog;  // start, end (metres), on
uniform vec3 uCameraPos;
uniform vec4 uEmission;  // light of the surface's own: lamps, screens, the map plane

#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;

// 0 in full shadow, 1 in full light; four filtered taps soften the edge.
float SunVisibility(vec3 worldPos, vec3 normal) {
    vec4 s = uShadowMatrix * vec4(worldPos + normal * 0.06, 1.0);
    vec3 p = s.xyz / s.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    sum += texture(uShadowMap, vec3(p.xy + vec2(-0.7, -0.7) * texel, p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.7, -0.7) * texel, p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-0.7, 0.7) * texel, p.z));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.7, 0.7) * texel, p.z));
    return sum * 0.25;
}
#endif

// Keeps colours below 0.8 as authored and rolls brighter ones off instead of clipping them.
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + over / (1.0 + over / 0.2);
}

void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uTexture, vUV) * uColor;
#else
    vec4 albedo = uColor;
#endif
#ifdef INSTANCED
    albedo *= vInstanceTint;
#endif
    albedo *= mix(vec4(1.0), vColor, uVertexColors);
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float facing = max(dot(n, -uSunDir), 0.0);
    float visible = 1.0;
#ifdef SHADOWS
    if (facing > 0.0) visible = SunVisibility(vWorldPos, n);
#endif
    vec3 sun = uSunColor.rgb * facing * (1.0 - uShadowStrength * (1.0 - visible));
    vec3 ambient = mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5);
    vec3 color = Shoulder(albedo.rgb * (ambient + sun) + uEmission.rgb);
    float fog = uFog.z * clamp((distance(vWorldPos, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor.rgb, fog), albedo.a);
}
