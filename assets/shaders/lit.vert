#version 300 es
// Meshes in the world: static, instanced (a matrix and a tint per instance) or skinned (up to four bones a
// vertex).
// Also the depth-only pass from the sun (SHADOW_PASS), which needs the same positions.
precision highp float;

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in uvec4 aBones;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in mat4 aInstance;
layout(location = 10) in vec4 aInstanceTint;

uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uTexST;  // scale in xy, offset in zw

#ifdef SKINNED
// Three rows of each bone's affine matrix; 64 bones fit in the uniform space every device has.
uniform vec4 uBoneRows[192];
#endif

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
#ifdef INSTANCED
flat out vec4 vInstanceTint;
#endif

void main() {
    vec4 position = vec4(aPosition, 1.0);
#ifdef SKINNED
    vec3 skinned = vec3(0.0);
    vec3 normal = vec3(0.0);
    float total = dot(aWeights, vec4(1.0));
    vec4 weights = total > 0.0 ? aWeights / total : vec4(1.0, 0.0, 0.0, 0.0);
    for (int k = 0; k < 4; ++k) {
        int bone = int(aBones[k]) * 3;
        vec4 r0 = uBoneRows[bone], r1 = uBoneRows[bone + 1], r2 = uBoneRows[bone + 2];
        skinned += weights[k] * vec3(dot(r0, position), dot(r1, position), dot(r2, position));
        normal += weights[k] * vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
    }
    vec4 world = vec4(skinned, 1.0);
#else
#ifdef INSTANCED
    mat4 model = aInstance;
#else
    mat4 model = uModel;
#endif
    vec4 world = model * position;
    vec3 normal = mat3(model) * aNormal;
#endif
    vWorldPos = world.xyz;
    vNormal = normal;
    vUV = aUV * uTexST.xy + uTexST.zw;
    vColor = aColor;
#ifdef INSTANCED
    vInstanceTint = aInstanceTint;
#endif
    gl_Position = uViewProj * world;
}
