#version 300 es
// The sky behind everything: a gradient from the horizon colour up to the zenith, a warm glow around
// the sun and soft clouds drifting on a flat layer high above.
precision highp float;

in vec2 vUV;
in vec2 vNdc;
out vec4 fragColor;

uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec4 uSunColor;
uniform vec4 uZenith;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform vec4 uCloudColor;
uniform float uCloudCover;
uniform vec2 uCloudWind;
uniform float uTime;
uniform float uSkyRotation;  // radians the dome is turned about the vertical
uniform float uOrthographic;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

// Layered noise; the outline of the clouds needs five octaves, their shading two.
float Clouds(vec2 p, int octaves) {
    float sum = 0.0, amplitude = 0.55;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * Noise(p);
        p = p * 2.03 + vec2(17.1, 9.4);
        amplitude *= 0.5;
    }
    return sum;
}

void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float h = dir.y;

    vec3 sky = h >= 0.0 ? mix(uHorizon.rgb, uZenith.rgb, pow(h, 0.55))
                        : mix(uHorizon.rgb, uGround.rgb, clamp(-h * 5.0, 0.0, 1.0));
    float toSun = max(dot(dir, -uSunDir), 0.0);
    sky += uSunColor.rgb * (0.35 * pow(toSun, 6.0) + 0.6 * pow(toSun, 90.0) + 4.0 * pow(toSun, 2000.0));

    if (h > 0.01) {
        // Where the ray meets a layer 1 km up, in kilometres, scrolled by the wind.
        float c = cos(uSkyRotation), s = sin(uSkyRotation);
        vec2 turned = vec2(c * dir.x - s * dir.z, s * dir.x + c * dir.z);
        vec2 layer = turned / h * 1.0 + uCloudWind * uTime * 0.001;
        float density = smoothstep(1.0 - uCloudCover, 1.15 - uCloudCover * 0.6, Clouds(layer * 1.6, 5));
        float fade = smoothstep(0.02, 0.25, h);  // thin out into the haze at the horizon
        vec3 cloud = mix(uCloudColor.rgb * 0.82, uCloudColor.rgb, Clouds(layer * 3.1 + 4.0, 2));
        cloud += uSunColor.rgb * 0.25 * pow(toSun, 4.0);
        sky = mix(sky, cloud, density * fade * 0.9);
    }
    fragColor = vec4(min(sky, vec3(1.0)), 1.0);
}
