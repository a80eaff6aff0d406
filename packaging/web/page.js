// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Starts the calculator on the page's canvas with Qt's loader (qtloader.js),
// which fetches hopsumw.js and hopsumw.wasm beside this page, and has the
// service worker (sw.js) keep the page's files for use without a network.
"use strict";

(function () {
  const status = document.getElementById("status");
  const statusText = document.getElementById("status-text");
  const screen = document.getElementById("screen");

  function showStatus(text) {
    statusText.textContent = text;
    status.style.display = "block";
    screen.style.display = "none";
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
      screen.style.display = "block";
    },
  });
  window.hopsumwLoader = loader;
  loader.loadEmscriptenModule("hopsumw");

  // A page served from a file, or from a host other than localhost without
  // HTTPS, gets no service worker; it works all the same, online.
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("hopsumw: no offline copy: " + error);
    });
  }
})();
