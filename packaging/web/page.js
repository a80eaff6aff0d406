// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Starts the calculator on the page's canvas with Qt's loader (qtloader.js),
// which fetches hopsumw.js and hopsumw.wasm beside this page, and has the
// service worker (sw.js) keep the page's files for use without a network.
"use strict";

(function () {
  // A screen narrower than the window gets a page as wide as the window,
  // which the browser scales to fit; the user may still zoom.
  const windowWidth = 520;
  if (window.screen.width < windowWidth) {
    document.querySelector('meta[name="viewport"]').content =
      "width=" + windowWidth + ", initial-scale=" + window.screen.width / windowWidth;
  }

  // The font the windows were laid out in, fetched beside the program and
  // put into its file system before it starts (ui/Browser.cpp loads it).
  const font = fetch("LiberationSans-Bold.ttf").then(function (response) {
    if (!response.ok)
      throw new Error(response.status + " " + response.statusText);
    return response.arrayBuffer();
  });

  const status = document.getElementById("status");
  const statusText = document.getElementById("status-text");
  const screen = document.getElementById("screen");

  function showStatus(text) {
    statusText.textContent = text;
    status.style.display = "block";
    screen.style.visibility = "hidden";
  }

  const loader = QtLoader({
    canvasElements: [screen],
    showLoader: function () {
      showStatus("Loading the calculator…");
    },
    showError: function (errorText) {
      showStatus("The calculator could not start: " + errorText);
    },
    showExit: function () {
      showStatus("The calculator has ended.");
    },
    showCanvas: function () {
      status.style.display = "none";
      screen.style.visibility = "visible";
      // Typing works from the first key, without a click.
      screen.focus();
    },
  });
  window.hopsumwLoader = loader;
  // Qt's loader keeps the settings for the program in moduleConfig, and
  // adds its own start-up steps after these.
  window.moduleConfig.preRun = [function (module) {
    module.addRunDependency("hopsumw-font");
    font.then(function (data) {
      module.FS.mkdir("/hopsumw");
      module.FS.writeFile("/hopsumw/LiberationSans-Bold.ttf", new Uint8Array(data));
    }).catch(function (error) {
      console.warn("hopsumw: no LiberationSans-Bold.ttf: " + error);
    }).finally(function () {
      module.removeRunDependency("hopsumw-font");
    });
  }];
  loader.loadEmscriptenModule("hopsumw");

  // Tab and Shift+Tab move the focus among the program's controls only: a
  // box whose one control keeps the focus leaves the key to the browser,
  // which would move the page's focus off the canvas, and the keys with it.
  screen.addEventListener("keydown", function (event) {
    if (event.key === "Tab")
      event.preventDefault();
  });

  // On a touch screen the program asks for the on-screen keyboard while a
  // number field has the focus (ui/Browser.cpp): an input element of the
  // page, unseen over the field, takes the page's focus, which brings the
  // keyboard up. Its keys go on to the canvas, where Qt takes them as any
  // key; the text a keyboard sends without a key goes to the field one
  // character at a time, through the field's key filter.
  const keyboard = document.createElement("input");
  keyboard.type = "text";
  keyboard.className = "keyboard";
  keyboard.setAttribute("inputmode", "decimal");
  keyboard.setAttribute("autocomplete", "off");
  keyboard.setAttribute("aria-hidden", "true");
  keyboard.tabIndex = -1;
  // One character, so that the keyboard's backspace has one to delete.
  const idle = " ";
  keyboard.value = idle;
  document.body.appendChild(keyboard);
  for (const type of ["keydown", "keyup"]) {
    keyboard.addEventListener(type, function (event) {
      const copy = new KeyboardEvent(type, {
        key: event.key, code: event.code, location: event.location, repeat: event.repeat,
        ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey,
        metaKey: event.metaKey, bubbles: true, cancelable: true,
      });
      screen.dispatchEvent(copy);
      // What the program took does not reach the input element as text.
      if (copy.defaultPrevented)
        event.preventDefault();
    });
  }
  keyboard.addEventListener("beforeinput", function (event) {
    const program = window.module;
    if (program && event.inputType === "deleteContentBackward")
      program.hopsumwBackspace();
    else if (program && event.data && (event.inputType === "insertText"
                                       || event.inputType === "insertReplacementText"))
      program.hopsumwType(event.data);
    // A paste reaches the field as the browser's paste; nothing stays here.
    event.preventDefault();
    keyboard.value = idle;
  });
  window.hopsumwKeyboard = function (show, x, y, width, height) {
    if (show) {
      keyboard.style.left = x + "px";
      keyboard.style.top = y + "px";
      keyboard.style.width = width + "px";
      keyboard.style.height = height + "px";
      keyboard.value = idle;
      keyboard.focus({ preventScroll: true });
      keyboard.setSelectionRange(idle.length, idle.length);
    } else if (document.activeElement === keyboard) {
      screen.focus({ preventScroll: true });
    }
  };

  // Exit closes the window, and the program ends; a page cannot close a tab
  // it did not open, so it says the calculator has ended and offers it again.
  window.addEventListener("hopsumw-ended", function () {
    showStatus("The calculator has ended.");
    const again = document.createElement("button");
    again.type = "button";
    again.textContent = "Start the calculator again";
    again.addEventListener("click", function () {
      location.reload();
    });
    status.appendChild(again);
    again.focus();
  });

  // A page served from a file, or from a host other than localhost without
  // HTTPS, gets no service worker; it works all the same, online.
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("hopsumw: no offline copy: " + error);
    });
  }
})();
