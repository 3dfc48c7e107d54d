#version 300 es
// The interface: pixel positions with the origin at the bottom left of the picture being drawn.
uniform vec2 uViewport;
uniform vec2 uOrigin;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aTint;
layout(location = 5) in vec2 aKind;
out vec2 vUv;
out vec2 vLocal;
out vec4 vShape;
out vec4 vTint;
out vec2 vKind;
void main() {
    vUv = aUv; vLocal = aLocal; vShape = aShape; vTint = aTint; vKind = aKind;
    gl_Position = vec4((aPosition - uOrigin) / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
