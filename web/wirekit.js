// The page side of the web backend: starts a program with the settings of the page's query
// string (and, from a page of its own making, its arguments and files), puts its frames on the
// canvas, queues its keys and pointer moves, and says on the page whether it runs, waits for a
// key, or has ended (with its exit status and last error line, or its report).
"use strict";

const wirekit = (() => {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const statusLine = document.getElementById("status");
  const focusLine = document.getElementById("focus");
  const output = document.getElementById("output");
  const snapshots = document.getElementById("snapshots");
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
      keys.push({ key: event.key, ctrl: event.ctrlKey });
      wake();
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
      onAbort: (what) => setState("failed", `${program} stopped with an error: ${what}`),
    };
    const script = document.createElement("script");
    script.src = `${name}.js`;
    script.onerror = () => setState("failed", `${name}.js could not be loaded.`);
    document.body.append(script);
    canvas.focus();
  }

  return { start };
})();
