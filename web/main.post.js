// Appended to each program's JavaScript: runs main so that its end is seen even when it
// returns after sleeping (the runtime's own call only sees the first return, at the first
// sleep, and would never report the exit status).
Module["wirekitMain"] = function () {
  try {
    var ret = Module["_main"](0, 0);
    if (Asyncify.currData) {
      Asyncify.whenDone().then(function (status) { exit(status, true); }).catch(handleException);
    } else {
      exit(ret, true);
    }
  } catch (e) {
    handleException(e);
  }
};
