#version 300 es
// Water colour: deep where the bottom is far below the surface, lighter and foamy near the shore, with the
// sky mirrored at grazing angles and a glint of the sun. The depth below the surface comes from a copy of
// the opaque scene's depth.
precision highp float;

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

uniform vec4 uColor;     // deep water
uniform vec4 uShallow;   // water over sand near the shore
uniform float uShoreDepth;  // metres of water below which the shore colour shows
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec4 uSunColor;
uniform vec4 uZenith;
uniform vec4 uHorizon;
uniform vec4 uFogColor;
uniform vec3 uFog;
uniform float uTime;
uniform vec2 uClip;
uniform vec2 uTargetSize;
uniform float uOrthographic;
uniform float uHasDepth;
uniform highp sampler2D uSceneDepth;  // samplers default to low precision, far too coarse for depth

float LinearDepth(float d) {
    float n = uClip.x, f = uClip.y;
    if (uOrthographic > 0.5) return n + d * (f - n);
    float z = d * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - z * (f - n));
}

float Ripple(vec2 p) {
    return sin(p.x * 1.7 + uTime * 1.3) * sin(p.y * 1.3 - uTime * 1.1) + 0.5 * sin((p.x + p.y) * 3.1 + uTime * 2.0);
}

void main() {
    vec3 toEye = uCameraPos - vWorldPos;
    float distanceToEye = length(toEye);
    vec3 v = toEye / distanceToEye;
    vec3 n = normalize(vNormal + vec3(Ripple(vWorldPos.xz) * 0.04, 0.0, Ripple(vWorldPos.zx * 1.3) * 0.04));

    float below = 1000.0;  // metres of water under this point, along the view
    if (uHasDepth > 0.5) {
        float scene = LinearDepth(texture(uSceneDepth, gl_FragCoord.xy / uTargetSize).r);
        float surface = LinearDepth(gl_FragCoord.z);
        below = max(scene - surface, 0.0) * abs(v.y);
    }
    float shore = 1.0 - smoothstep(0.0, uShoreDepth, below);
    vec3 water = mix(uColor.rgb, uShallow.rgb, shore);

    float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 sky = mix(uHorizon.rgb, uZenith.rgb, clamp(reflect(-v, n).y * 1.5, 0.0, 1.0));
    vec3 color = mix(water, sky, fresnel * 0.8);
    vec3 halfway = normalize(v - uSunDir);
    color += uSunColor.rgb * pow(max(dot(n, halfway), 0.0), 220.0) * 1.5;

    // Foam in bands that run along the waterline and wash in and out.
    float foamLine = 1.0 - smoothstep(0.0, 0.3, below);
    float foam = foamLine * (0.55 + 0.45 * sin(below * 30.0 - uTime * 2.5 + Ripple(vWorldPos.xz * 0.7)));
    color = mix(color, vec3(1.0), foam * 0.8);

    float fog = uFog.z * clamp((distanceToEye - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    float alpha = mix(0.93, 0.55, shore) + foam * 0.3;
    fragColor = vec4(mix(min(color, vec3(1.0)), uFogColor.rgb, fog), mix(clamp(alpha, 0.0, 1.0), 1.0, fog));
}
