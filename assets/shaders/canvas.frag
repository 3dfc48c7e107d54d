#version 300 es
// The interface: rounded boxes, outlines, rings, dials and soft inner edges drawn as signed distances in
// pixels (so edges are one pixel of coverage at any size), glyphs and pictures.
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vLocal;
in vec4 vShape;
in vec4 vTint;
in vec2 vKind;
out vec4 outColour;
float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    int kind = int(vKind.x + 0.5);
    vec3 rgb = vTint.rgb;
    float alpha = 1.0;
    if (kind == 2) {
        alpha = texture(uTexture, vUv).r;
    } else if (kind == 3) {
        vec4 picture = texture(uTexture, vUv);
        rgb *= picture.rgb;
        alpha = picture.a;
    } else {
        float d = roundedBox(vLocal, vShape.xy, vShape.z);
        alpha = clamp(0.5 - d, 0.0, 1.0);
        if ((kind == 1 || kind == 4) && vShape.w > 0.0) alpha *= clamp(0.5 + d + vShape.w, 0.0, 1.0);
        if (kind == 5) {
            // Full beyond the rounded edge (into the quad's corners), clear a width inside it.
            float fade = clamp(1.0 + d / vShape.w, 0.0, 1.0);
            alpha = fade * fade;
        }
        if (kind == 4 && vKind.y < 1.0) {
            float turn = atan(vLocal.x, vLocal.y) / 6.2831853;
            if (turn < 0.0) turn += 1.0;
            float edge = (vKind.y - turn) * 6.2831853 * max(length(vLocal), 1.0);
            alpha *= clamp(edge + 0.5, 0.0, 1.0);
        }
    }
    outColour = vec4(rgb, vTint.a * alpha);
}
