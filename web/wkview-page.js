// wkview's page: the choice of file. A sample built into the program (under /data) is chosen
// by its name in the query (?file=torus.graph), a file of the user's own is kept for the tab's
// session and written under /upload; either becomes the viewer's own command line, built here
// as a list of arguments, and choosing another restarts the page with it.
"use strict";

(() => {
  const samples = document.getElementById("sample");
  const ownFile = document.getElementById("own-file");
  const ownFormat = document.getElementById("own-format");
  const ownVertices = document.getElementById("own-vertices");
  const note = document.getElementById("choice-note");
  const command = document.getElementById("command");
  const stored = "wkview-own-file";  // the session storage key of the user's file
  const query = new URLSearchParams(location.search);

  function say(text) {
    note.textContent = text;
    note.hidden = false;
  }

  // A name from the address in a note: control characters as \xNN, cut after 40 characters,
  // as the programs' own messages show outside input.
  function shown(text) {
    const chars = Array.from(text);
    const kept = chars.slice(0, 40).map((c) => {
      const code = c.codePointAt(0);
      return code < 0x20 || (code >= 0x7f && code < 0xa0) || c === "\\"
        ? `\\x${code.toString(16).padStart(2, "0")}` : c;
    });
    return kept.join("") + (chars.length > 40 ? "..." : "");
  }

  // Restarts the page with `changes` to its query ({ file: "cube.scene", upload: null }),
  // keeping the settings.
  function restart(changes) {
    const next = new URLSearchParams(location.search);
    for (const [name, value] of Object.entries(changes)) {
      if (value === null) next.delete(name);
      else next.set(name, value);
    }
    location.search = next.toString();
  }

  // The name the file gets under /upload: its own, in the characters the status line shows,
  // never a folder or an option.
  function safeName(name) {
    const safe = name.replace(/[^A-Za-z0-9._-]/g, "_").replace(/^[.-]+/, "");
    return safe === "" ? "file" : safe;
  }

  function viewerArguments(path, vertices) {
    return vertices ? ["--graph", path, "--vertices", String(vertices)] : [path];
  }

  // A whole number from 1 to 32767, or null.
  function vertexCount(text) {
    if (!/^[1-9][0-9]{0,4}$/.test(text)) return null;
    const n = Number(text);
    return n <= 32767 ? n : null;
  }

  // The user's file as the session keeps it: { name, vertices, bytes }, or null.
  function storedFile() {
    try {
      const entry = JSON.parse(sessionStorage.getItem(stored) ?? "null");
      if (entry === null || typeof entry.name !== "string" || typeof entry.bytes !== "string") {
        return null;
      }
      const bytes = Uint8Array.from(entry.bytes, (c) => c.charCodeAt(0));
      return { name: safeName(entry.name), vertices: vertexCount(String(entry.vertices)), bytes };
    } catch {
      return null;
    }
  }

  function sample(name) {
    return [...samples.options].find((option) => option.value === name) ?? null;
  }

  // What to show: the user's file when the query asks for it and the session has it, else the
  // sample the query names, else the default sample.
  function chosen() {
    if (query.has("upload")) {
      const own = storedFile();
      if (own !== null) {
        samples.selectedIndex = -1;
        const path = `/upload/${own.name}`;
        return { args: viewerArguments(path, own.vertices), files: [{ path, bytes: own.bytes }] };
      }
      say("The file of your own is no longer kept in this tab: choose it again.");
    }
    const wanted = query.get("file");
    let option = sample(wanted ?? samples.dataset.default);
    if (option === null) {
      say(`There is no sample named '${shown(wanted)}': showing ${samples.dataset.default}.`);
      option = sample(samples.dataset.default);
    }
    option.selected = true;
    return { args: viewerArguments(`/data/${option.value}`, option.dataset.vertices), files: [] };
  }

  async function openOwn(event) {
    event.preventDefault();
    const file = ownFile.files[0];
    if (!file) {
      say("Choose a file of your own first.");
      return;
    }
    let vertices = null;
    if (ownFormat.value === "graph") {
      vertices = vertexCount(ownVertices.value.trim());
      if (vertices === null) {
        say("A graph file needs its vertex count, a whole number from 1 to 32767.");
        return;
      }
    }
    // Bytes as they are, one character each: the reader sees the file unchanged.
    const bytes = new Uint8Array(await file.arrayBuffer());
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    try {
      sessionStorage.setItem(stored, JSON.stringify({ name: file.name, vertices, bytes: text }));
    } catch {
      say(`${file.name} is too large for the browser to keep for this tab.`);
      return;
    }
    restart({ upload: safeName(file.name), file: null });
  }

  function listen() {
    samples.addEventListener("change", () => restart({ file: samples.value, upload: null }));
    ownFormat.addEventListener("change", () => {
      ownVertices.disabled = ownFormat.value !== "graph";
    });
    ownFile.addEventListener("change", () => {
      const name = ownFile.files[0]?.name ?? "";
      if (/\.graph$/i.test(name)) ownFormat.value = "graph";
      else if (/\.scene$/i.test(name)) ownFormat.value = "scene";
      ownVertices.disabled = ownFormat.value !== "graph";
    });
    document.getElementById("choice").addEventListener("submit", openOwn);
  }

  const { args, files } = chosen();
  command.textContent = `wkview ${args.join(" ")}`;
  listen();
  wirekit.start("wkview", { args, files, own: ["file", "upload"] });
})();
