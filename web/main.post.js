// Appended to each program's JavaScript: runs main so that its end is seen even when it
// returns after sleeping (the runtime's own call only sees the first return, at the first
// sleep, and would never report the exit status). Its argv, from Module.arguments, is kept on
// the heap: it outlives every sleep.
function wirekitArgv(args) {
  var argv = _malloc((args.length + 1) * 4);
  for (var i = 0; i < args.length; ++i) {
    var size = lengthBytesUTF8(args[i]) + 1;
    var text = _malloc(size);
    stringToUTF8(args[i], text, size);
    HEAP32[(argv >> 2) + i] = text;
  }
  HEAP32[(argv >> 2) + args.length] = 0;
  return argv;
}

Module["wirekitMain"] = function () {
  function ended(status) {
    Module["wirekitInMain"] = false;
    exit(status, true);
  }
  try {
    var args = [thisProgram].concat(arguments_);
    Module["wirekitInMain"] = true;
    var ret = Module["_main"](args.length, wirekitArgv(args));
    if (Asyncify.currData) {
      Asyncify.whenDone().then(ended).catch(handleException);
    } else {
      ended(ret);
    }
  } catch (e) {
    handleException(e);
  }
};

// Whether the program may sleep now (hand the thread to the browser and resume later): only
// while main runs with no call of the runtime in between. The program's exit handlers run from
// the runtime's exit, which cannot wait for them to resume: they must not sleep.
Module["wirekitMaySleep"] = function () {
  return Module["wirekitInMain"] === true && Asyncify.exportCallStack.length === 1;
};
