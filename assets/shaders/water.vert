#version 300 es
// Sea and ponds: a flat grid lifted by a few travelling waves; the normal comes from the same waves.
precision highp float;

layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;

uniform mat4 uViewProj;
uniform mat4 uModel;
uniform float uTime;
uniform vec4 uWave;  // height (m), length (m), speed (m/s), unused

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;

const vec2 Directions[3] = vec2[3](vec2(1.0, 0.2), vec2(-0.4, 1.0), vec2(0.7, -0.7));

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float height = 0.0;
    vec2 slope = vec2(0.0);
    for (int i = 0; i < 3; ++i) {
        vec2 d = normalize(Directions[i]);
        float wavelength = uWave.y * (1.0 - 0.27 * float(i));
        float k = 6.2831853 / wavelength;
        float a = uWave.x / float(i + 1);
        float phase = k * (dot(d, world.xz) - uWave.z * uTime);
        height += a * sin(phase);
        slope += a * k * cos(phase) * d;
    }
    world.y += height;
    vWorldPos = world.xyz;
    vNormal = normalize(vec3(-slope.x, 1.0, -slope.y));
    vUV = aUV;
    vColor = vec4(1.0);
    gl_Position = uViewProj * world;
}
