// Shifts the hue by u_dH degrees, and the saturation and the lightness by u_dS and u_dL.
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_dH;
uniform float u_dS;
uniform float u_dL;

// Hue is in sixths of the circle.
vec3 toHsl(vec3 c) {
    float high = max(c.r, max(c.g, c.b));
    float low = min(c.r, min(c.g, c.b));
    float chroma = high - low;
    float lightness = (high + low) / 2.0;
    if (chroma < 0.0001) return vec3(0.0, 0.0, lightness);
    float hue = high == c.r ? (c.g - c.b) / chroma : high == c.g ? (c.b - c.r) / chroma + 2.0 : (c.r - c.g) / chroma + 4.0;
    return vec3(hue, chroma / max(1.0 - abs(2.0 * lightness - 1.0), 0.0001), lightness);
}

vec3 toRgb(vec3 hsl) {
    vec3 pure = clamp(abs(mod(hsl.x + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return hsl.z + hsl.y * (pure - 0.5) * (1.0 - abs(2.0 * hsl.z - 1.0));
}

void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    vec3 hsl = toHsl(texel.rgb / max(texel.a, 0.0001)) + vec3(u_dH / 60.0, u_dS, u_dL);
    gl_FragColor = vec4(toRgb(vec3(hsl.x, clamp(hsl.yz, 0.0, 1.0))) * texel.a, texel.a) * v_color;
}
