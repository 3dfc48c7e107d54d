#version 300 es
// Depth only, from the sun.
precision mediump float;

void main() {}
