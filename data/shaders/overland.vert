#version 100
// Terrain, objects, path marks: the atlas picture placed by the view's matrix. The
// buffers carry a colour too, but this program is bound without it.
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;

void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
