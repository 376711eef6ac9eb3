#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;

// The darkness of a shadow where its object is opaque (100 of 255).
const float kShadowAlpha = 0.39;

void main() {
    gl_FragColor = vec4(0.0, 0.0, 0.0, texture2D(u_texture, v_texCoord).a * kShadowAlpha);
}
