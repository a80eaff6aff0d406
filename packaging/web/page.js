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
    document.querySelector('meta[name="viewport"]').content = "width=" + windowWidth;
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

  // On a touch screen the program asks for the on-screen keyboard while a
  // number field has the focus (ui/Browser.cpp): an input element inside the
  // canvas takes the page's focus, so its keys reach the window as the
  // canvas's do, and what the keyboard types as text goes to the field.
  const keyboard = document.createElement("input");
  keyboard.type = "text";
  keyboard.setAttribute("inputmode", "decimal");
  keyboard.setAttribute("autocomplete", "off");
  keyboard.setAttribute("aria-hidden", "true");
  // One character, so that the keyboard's backspace has one to delete.
  const idle = " ";
  keyboard.value = idle;
  screen.appendChild(keyboard);
  keyboard.addEventListener("input", function (event) {
    const program = window.module;
    if (program && event.inputType && event.inputType.startsWith("delete"))
      program.hopsumwBackspace();
    else if (program && event.data)
      program.hopsumwType(event.data);
    keyboard.value = idle;
  });
  window.hopsumwKeyboard = function (show) {
    if (show) {
      keyboard.value = idle;
      keyboard.focus({ preventScroll: true });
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
