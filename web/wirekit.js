// The page side of the web backend: starts a program with the settings of the page's query
// string (and, from a page of its own making, its arguments and files), puts its frames on the
// canvas, queues its keys and pointer moves, keeps its snapshots and encodes its recording, and
// says on the page whether it runs, waits for a key, or has ended (with its exit status and
// last error line, or its report).
"use strict";

const wirekit = (() => {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const statusLine = document.getElementById("status");
  const focusLine = document.getElementById("focus");
  const output = document.getElementById("output");
  const snapshots = document.getElementById("snapshots");
  const recordingPart = document.getElementById("recording");
  let program = "";
  let image = null;
  const keys = [];
  let pointer = null;  // the last pointer position not yet taken by the program
  let waker = null;
  let timer = null;
  const errors = [];

  function setState(state, text) {
    document.body.dataset.state = state;
    statusLine.textContent = text;
  }

  function showFocus() {
    focusLine.textContent = document.activeElement === canvas
      ? "The picture has the keyboard: keys go to the program."
      : "Click the picture to give it the keyboard: keys reach the program only while it has focus.";
  }

  function print(text, isError) {
    output.hidden = false;
    output.textContent += text + "\n";
    if (isError) errors.push(text);
  }

  // Whatever the program is waiting for has come (or its time is up).
  function wake() {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    const resolve = waker;
    waker = null;
    if (resolve) resolve();
  }

  // One task of the event loop: a message to ourselves comes back after the browser's other
  // tasks (input, timers, painting), far sooner than a timer of 0 would.
  const channel = new MessageChannel();
  const yielded = [];
  channel.port1.onmessage = () => yielded.shift()();

  // WIREKIT_* settings from the query: ?speed=max&keys=2 sets WIREKIT_SPEED and WIREKIT_KEYS.
  // The names in `own` are the page's, not settings.
  function settings(own) {
    const found = {};
    for (const [name, value] of new URLSearchParams(location.search)) {
      if (own.includes(name)) continue;
      const upper = name.toUpperCase();
      found[upper.startsWith("WIREKIT_") ? upper : "WIREKIT_" + upper] = value;
    }
    return found;
  }

  function screenPoint(event) {
    // The page fills the 4:3 box, each axis scaled by its own factor.
    const box = canvas.getBoundingClientRect();
    if (!(box.width > 0 && box.height > 0)) return null;
    return {
      x: Math.floor((event.clientX - box.left) * canvas.width / box.width),
      y: Math.floor((event.clientY - box.top) * canvas.height / box.height),
    };
  }

  function listen() {
    canvas.addEventListener("keydown", (event) => {
      if (event.isComposing || event.metaKey || event.altKey) return;
      event.preventDefault();
      keys.push({ key: event.key, code: event.code, ctrl: event.ctrlKey, up: false });
      wake();
    });
    // Releases go to the keyboard port alone (programs that read it see the key come up).
    canvas.addEventListener("keyup", (event) => {
      if (event.isComposing) return;
      keys.push({ key: event.key, code: event.code, ctrl: event.ctrlKey, up: true });
    });
    canvas.addEventListener("pointermove", (event) => {
      const p = screenPoint(event);
      if (p === null) return;
      pointer = p;
      wake();
    });
    canvas.addEventListener("pointerdown", () => canvas.focus());
    canvas.addEventListener("focus", showFocus);
    canvas.addEventListener("blur", showFocus);
  }

  // The recording (?record=1): omggif encodes each frame as it comes into a buffer that grows,
  // and the animation is offered to save once the program ends, or as far as it got when the
  // program stops with an error.
  let recorder = null;

  function palette(rgb) {
    const colours = [];
    for (let i = 0; i + 2 < rgb.length; i += 3) {
      colours.push(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
    return colours;
  }

  // Room for `more` bytes past what is written: an LZW code is at most 12 bits a pixel.
  function makeRoom(more) {
    const at = recorder.writer.getOutputBufferPosition();
    const buffer = recorder.writer.getOutputBuffer();
    if (buffer.length - at >= more) return;
    const larger = new Uint8Array(Math.max(buffer.length * 2, at + more));
    larger.set(buffer.subarray(0, at));
    recorder.writer.setOutputBuffer(larger);
  }

  function recordingRoom(pixels, colours) { return 2 * pixels + 3 * colours + 1024; }

  // The animation as it stands, with the trailer that ends a GIF, offered under the picture.
  function offerRecording(note) {
    if (recorder === null || recorder.offered) return;
    recorder.offered = true;
    const length = recorder.writer.getOutputBufferPosition();
    const bytes = new Uint8Array(length + 1);
    bytes.set(recorder.writer.getOutputBuffer().subarray(0, length));
    bytes[length] = 0x3b;
    const url = URL.createObjectURL(new Blob([bytes], { type: "image/gif" }));
    const name = `${program}.gif`;
    const figure = document.createElement("figure");
    const picture = document.createElement("img");
    picture.src = url;
    picture.alt = `The run of ${program}, recorded`;
    const caption = document.createElement("figcaption");
    const save = document.createElement("a");
    save.id = "recording-file";
    save.href = url;
    save.download = name;
    save.textContent = name;
    caption.append(save, ` (${Math.ceil(bytes.length / 1024)} KB${note})`);
    figure.append(picture, caption);
    recordingPart.append(figure);
    recordingPart.hidden = false;
  }

  function ended(status) {
    const report = errors.filter((line) => line.startsWith("Assertion failed")).join(" ");
    document.body.dataset.status = String(status);
    if (report !== "") {
      setState("failed", `${program} failed an assertion (exit status ${status}): ${report}`);
    } else if (status !== 0 && errors.length > 0) {
      setState("ended", `${program} ended with exit status ${status}: ${errors[errors.length - 1]}`);
    } else {
      setState("ended", `${program} ended with exit status ${status}.`);
    }
  }

  // The calls the WebAssembly side makes (surface/backends/web/web.cpp, surface/backends/web/snapshot_web.cpp).
  const backend = {
    putFrame(rgba, width, height) {
      if (image === null || image.width !== width || image.height !== height) {
        // A mode of another size: the canvas takes the page's size and CSS stretches it to 4:3.
        canvas.width = width;
        canvas.height = height;
        image = context.createImageData(width, height);
      }
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      if (!("firstFrame" in document.body.dataset)) {
        document.body.dataset.firstFrame = String(Math.round(performance.now()));
      }
    },
    nextKey() { return keys.length > 0 ? keys.shift() : null; },
    takePointer() {
      const p = pointer;
      pointer = null;
      return p;
    },
    setWaiting(waiting) {
      if (document.body.dataset.state === "ended" || document.body.dataset.state === "failed") return;
      if (waiting) setState("waiting", `${program} is waiting for a key: press one while the picture has focus.`);
      else setState("running", `${program} is running.`);
    },
    setCursorHidden(hidden) { canvas.style.cursor = hidden ? "none" : ""; },
    wait(ms) {
      return new Promise((resolve) => {
        if (keys.length > 0 || pointer !== null) {
          resolve();
          return;
        }
        waker = resolve;
        if (ms >= 0) timer = setTimeout(wake, ms);
      });
    },
    yieldOnce() {
      return new Promise((resolve) => {
        yielded.push(resolve);
        channel.port2.postMessage(0);
      });
    },
    // surface/backends/web/recording_web.cpp: each returns 1 when taken, 0 when refused.
    recordBegin(width, height, table) {
      try {
        const size = recordingRoom(width * height, 256);
        recorder = { offered: false, writer: null };
        recorder.writer = new GifWriter(new Uint8Array(size), width, height,
                                        { palette: palette(table), loop: 0 });
        return 1;
      } catch (error) {
        console.error("wirekit: the recording cannot start:", error);
        recorder = null;
        return 0;
      }
    },
    recordFrame(left, top, width, height, delay, indices, local) {
      if (recorder === null) return 0;
      try {
        makeRoom(recordingRoom(width * height, local === null ? 0 : local.length / 3));
        // Left in place: the next frame holds only what changed over it.
        const options = { delay, disposal: 1 };
        if (local !== null) options.palette = palette(local);
        recorder.writer.addFrame(left, top, width, height, indices, options);
        return 1;
      } catch (error) {
        console.error("wirekit: a frame of the recording cannot be encoded:", error);
        return 0;
      }
    },
    recordEnd() { offerRecording(""); },
    recordBytes() { return recorder === null ? 0 : recorder.writer.getOutputBufferPosition(); },
    snapshot(number, rgb, width, height) {
      const frame = document.createElement("canvas");
      frame.width = width;
      frame.height = height;
      const picture = frame.getContext("2d").createImageData(width, height);
      for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
        picture.data[j] = rgb[i];
        picture.data[j + 1] = rgb[i + 1];
        picture.data[j + 2] = rgb[i + 2];
        picture.data[j + 3] = 255;
      }
      frame.getContext("2d").putImageData(picture, 0, 0);
      const name = `frame-${String(number).padStart(4, "0")}`;
      frame.id = name;
      const figure = document.createElement("figure");
      const caption = document.createElement("figcaption");
      const save = document.createElement("a");
      save.textContent = `${name}.png`;
      save.download = `${name}.png`;
      save.href = frame.toDataURL("image/png");
      caption.append(save);
      figure.append(frame, caption);
      snapshots.append(figure);
      snapshots.hidden = false;
    },
  };

  // Each of `files` ({ path, bytes }) into the program's file system, its folders made.
  function writeFiles(files) {
    for (const { path, bytes } of files) {
      Module.FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      Module.FS.writeFile(path, bytes);
    }
  }

  // Starts `name` with `args` (a list, each one argument as it stands), `files` written before
  // main runs, and the query's settings but for the names in `own`.
  function start(name, { args = [], files = [], own = [] } = {}) {
    program = name;
    const wanted = settings(own);
    const listed = Object.entries(wanted).map(([k, v]) => `${k}=${v}`).join(" ");
    if (listed !== "") {
      const line = document.getElementById("settings");
      line.textContent = `Settings: ${listed}`;
      line.hidden = false;
    }
    listen();
    showFocus();
    window.Module = {
      canvas,
      wirekit: backend,
      print: (text) => print(text, false),
      printErr: (text) => print(text, true),
      stdin: () => null,  // no console: standard input is at its end
      arguments: [...args],
      thisProgram: name,
      preRun: [() => {
        Object.assign(Module.ENV, wanted);
        writeFiles(files);
      }],
      noInitialRun: true,
      onRuntimeInitialized: () => {
        setState("running", `${program} is running.`);
        Module.wirekitMain();
      },
      onExit: ended,
      onAbort: (what) => {
        setState("failed", `${program} stopped with an error: ${what}`);
        offerRecording(", up to the error");
      },
    };
    const script = document.createElement("script");
    script.src = `${name}.js`;
    script.onerror = () => setState("failed", `${name}.js could not be loaded.`);
    document.body.append(script);
    canvas.focus();
  }

  return { start };
})();
