// What SwiftShader itself allows at a canvas size, for comparison with the game's frame rate:
// a bare WebGL 2 canvas sized as the game's (CSS size times the device pixel ratio) with the
// game's context attributes, that each animation frame only clears, or clears and draws a few
// full-screen quads (opaque, or blended as translucent layers are).
import { OpenPage, Probe } from '../../tests/web/harness.mjs';

/// The page's part: builds the canvas and runs the animation frames; resolves to frames/s.
function PageLoop(quads, isBlended, seconds) {
  return `new Promise((done) => {
    document.body.style.margin = '0';
    const canvas = document.createElement('canvas');
    canvas.style.cssText = 'display:block;position:fixed;left:0;top:0;width:100vw;height:100dvh';
    document.body.appendChild(canvas);
    const box = canvas.getBoundingClientRect();
    canvas.width = Math.round(box.width * devicePixelRatio);
    canvas.height = Math.round(box.height * devicePixelRatio);
    const gl = canvas.getContext('webgl2', { alpha: false, depth: true, stencil: false, antialias: false,
                                             premultipliedAlpha: true, preserveDrawingBuffer: false });
    const Compile = (type, text) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, text);
      gl.compileShader(shader);
      return shader;
    };
    const program = gl.createProgram();
    gl.attachShader(program, Compile(gl.VERTEX_SHADER, '#version 300 es\\n' +
      'const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(-1, 1), vec2(1, -1), vec2(1, 1));' +
      'void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }'));
    gl.attachShader(program, Compile(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision highp float;\\n' +
      'uniform vec4 uColor; out vec4 outColor; void main() { outColor = uColor; }'));
    gl.linkProgram(program);
    const color = gl.getUniformLocation(program, 'uColor');
    gl.bindVertexArray(gl.createVertexArray());
    let frames = 0;
    let started = 0;
    const Frame = (now) => {
      gl.viewport(0, 0, canvas.width, canvas.height);
      gl.clearColor(0.4, 0.6, 0.8, 1.0);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      if (${quads} > 0) {
        gl.useProgram(program);
        if (${isBlended}) { gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA); }
        for (let i = 0; i < ${quads}; ++i) {
          gl.uniform4f(color, 0.2 * i, 0.5, 1.0 - 0.2 * i, ${isBlended} ? 0.5 : 1.0);
          gl.drawArrays(gl.TRIANGLES, 0, 6);
        }
        gl.disable(gl.BLEND);
      }
      if (started === 0 && frames === 30) started = now;  // past the first frames
      if (started > 0 && now - started >= ${seconds * 1000}) {
        done((frames - 30) * 1000 / (now - started));
        return;
      }
      ++frames;
      requestAnimationFrame(Frame);
    };
    requestAnimationFrame(Frame);
  })`;
}

export const references = [
  { name: 'clear only', quads: 0, isBlended: false },
  { name: 'clear and 1 opaque full-screen quad', quads: 1, isBlended: false },
  { name: 'clear and 4 opaque full-screen quads', quads: 4, isBlended: false },
  { name: 'clear and 4 blended full-screen quads', quads: 4, isBlended: true },
];

/// The frame rate of `reference` on `viewport` over `seconds`, in the browser of the game's run.
export async function MeasureReference(browser, url, viewport, reference, seconds) {
  const opened = await OpenPage(browser, viewport);
  try {
    await opened.page.goto('about:blank', { waitUntil: 'load' });  // a bare page, the game's nowhere near
    return await Probe(opened.session, PageLoop(reference.quads, reference.isBlended, seconds));
  } finally {
    await opened.page.close();
  }
}
