<?xml version="1.0" encoding="UTF-8"?>
<!-- The live page of a measurement being recorded: one row per channel with its label, its value
     (id "valeur-" and the channel number), its unit and the curve of its last values (id "courbe-"
     and the channel number). The window pushes every value with updateValueEx(channel, text), both
     strings; the text is shown as it is, never as markup. A number is drawn as it reads; a text
     is drawn as its rank among the texts the channel has shown, and named on the axis. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:rz="urn:rz2000:phrase" exclude-result-prefixes="rz">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="langue" select="'FR'"/>
  <xsl:param name="iso" select="'FR'"/>

  <xsl:template match="/MesureMPM">
    <html lang="{$iso}">
      <head>
        <title><xsl:value-of select="SaveAndPrint/nom"/></title>
        <style>
          body { font-family: sans-serif; margin: 0.5em; background: #fff; }
          table { border-collapse: collapse; width: 100%; }
          td { border: 1px solid #bbb; padding: 0.3em 0.6em; }
          td.libelle { width: 28%; }
          td.valeur { width: 12%; text-align: right; font-weight: bold; font-size: 1.15em; }
          td.unite { width: 8%; }
          td.trace { padding: 2px; }
          svg.courbe { width: 100%; height: 56px; display: block; }
          .fond { fill: #fafafa; stroke: #888; }
          .ligne { fill: none; stroke: #c30; stroke-width: 1.5; }
          .point { fill: #c30; }
          .graduation { font-size: 10px; fill: #333; }
        </style>
        <script type="text/javascript"><![CDATA[
"use strict";
var SVG = "http://www.w3.org/2000/svg";
// The values kept for a channel's curve: the last ones, about a minute of cycles.
var kGardees = 120;
// The places of the first values: the first ones are not squeezed onto the whole width.
var kPremieres = 20;
var gLive = { voies: {} };

function VoieLive(index) {
  var v = gLive.voies[index];
  if (!v) v = gLive.voies[index] = { valeurs: [], textes: [], enTexte: false };
  return v;
}

// A number as the window shows it ("780", "82.5", "-3,25"), or NaN for any other text.
function Nombre(texte) {
  var t = String(texte).trim().replace(",", ".");
  if (!/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(t)) return NaN;
  return Number(t);
}

function Element(svg, nom, classe) {
  var e = document.createElementNS(SVG, nom);
  e.setAttribute("class", classe);
  svg.appendChild(e);
  return e;
}

// The parts of a channel's curve, made once: its frame, the texts of its highest and lowest
// values, its line and the point of the last value.
function Parties(svg) {
  if (!svg.rzParties) {
    var p = { fond: Element(svg, "rect", "fond"), haut: Element(svg, "text", "graduation"),
              bas: Element(svg, "text", "graduation"), ligne: Element(svg, "path", "ligne"),
              point: Element(svg, "circle", "point") };
    p.haut.setAttribute("text-anchor", "end");
    p.bas.setAttribute("text-anchor", "end");
    p.point.setAttribute("r", 2.5);
    svg.rzParties = p;
  }
  return svg.rzParties;
}

function DessinerVoie(index) {
  var svg = document.getElementById("courbe-" + index);
  if (!svg) return;
  var voie = VoieLive(index);
  var p = Parties(svg);
  var largeur = svg.clientWidth || 300, hauteur = svg.clientHeight || 56;
  var gauche = 70, haut = 4, bas = hauteur - 4, droite = largeur - 4;
  p.fond.setAttribute("x", gauche); p.fond.setAttribute("y", haut);
  p.fond.setAttribute("width", Math.max(droite - gauche, 1)); p.fond.setAttribute("height", Math.max(bas - haut, 1));
  var mini = Infinity, maxi = -Infinity;
  voie.valeurs.forEach(function (v) { if (isFinite(v)) { mini = Math.min(mini, v); maxi = Math.max(maxi, v); } });
  var bas0 = isFinite(mini) ? mini : 0, haut0 = isFinite(maxi) ? maxi : 1;
  if (haut0 <= bas0) { haut0 = bas0 + 1; bas0 = bas0 - 1; }
  var nom = function (v) {
    if (!isFinite(v)) return "";
    return voie.enTexte ? (voie.textes[v] || "") : String(Math.round(v * 1000) / 1000);
  };
  p.haut.setAttribute("x", gauche - 4); p.haut.setAttribute("y", haut + 10);
  p.haut.textContent = nom(maxi);
  p.bas.setAttribute("x", gauche - 4); p.bas.setAttribute("y", bas);
  p.bas.textContent = maxi !== mini ? nom(mini) : "";
  // The curve starts on the left and fills the width, then moves on to the left.
  var places = Math.min(kGardees, Math.max(voie.valeurs.length, kPremieres));
  var pas = (droite - gauche) / (places - 1);
  var X = function (i) { return gauche + i * pas; };
  var Y = function (v) { return bas - 3 - (v - bas0) * (bas - haut - 6) / (haut0 - bas0); };
  var chemin = "", suite = false;
  voie.valeurs.forEach(function (v, i) {
    if (!isFinite(v)) { suite = false; return; }
    chemin += (suite ? " L" : " M") + X(i).toFixed(1) + "," + Y(v).toFixed(1);
    suite = true;
  });
  p.ligne.setAttribute("d", chemin);
  var dernier = voie.valeurs[voie.valeurs.length - 1];
  p.point.style.display = isFinite(dernier) ? "" : "none";
  if (isFinite(dernier)) {
    p.point.setAttribute("cx", X(voie.valeurs.length - 1).toFixed(1));
    p.point.setAttribute("cy", Y(dernier).toFixed(1));
  }
}

// One value of a channel, pushed at each measurement cycle: an empty text is a cycle without
// value, which breaks the curve.
function updateValueEx(index, text) {
  var texte = String(text);
  var cell = document.getElementById("valeur-" + index);
  if (cell) cell.textContent = texte;
  var voie = VoieLive(index);
  var v = NaN;
  if (texte !== "") {
    v = voie.enTexte ? NaN : Nombre(texte);
    if (!isFinite(v)) {
      if (!voie.enTexte) {
        // A channel that shows a text is a text channel: its numbers so far become texts too.
        voie.enTexte = true;
        voie.valeurs = voie.valeurs.map(function (n) {
          if (!isFinite(n)) return NaN;
          var s = String(n), k = voie.textes.indexOf(s);
          if (k < 0) { voie.textes.push(s); k = voie.textes.length - 1; }
          return k;
        });
      }
      v = voie.textes.indexOf(texte);
      if (v < 0) { voie.textes.push(texte); v = voie.textes.length - 1; }
    }
  }
  voie.valeurs.push(v);
  if (voie.valeurs.length > kGardees) voie.valeurs.shift();
  DessinerVoie(index);
}

// The curves share the height of the page, between a line and a few lines of text each.
function Disposer() {
  var courbes = document.querySelectorAll("svg.courbe");
  if (!courbes.length) return;
  var libre = window.innerHeight - 24 - 14 * courbes.length;
  var hauteur = Math.max(56, Math.min(200, Math.floor(libre / courbes.length)));
  for (var i = 0; i < courbes.length; i++) courbes[i].style.height = hauteur + "px";
  for (var j = 0; j < courbes.length; j++) DessinerVoie(courbes[j].id.substring(7));
}

window.addEventListener("resize", Disposer);
document.addEventListener("DOMContentLoaded", Disposer);
]]></script>
      </head>
      <body class="langue-{$langue}">
        <table id="mpm-voies">
          <xsl:for-each select="voie">
            <tr data-id="{@id}">
              <td class="libelle"><xsl:value-of select="rz:phrase(string(@libelle))"/></td>
              <td class="valeur" id="valeur-{@id}"></td>
              <td class="unite"><xsl:value-of select="rz:phrase(string(@unite))"/></td>
              <td class="trace"><svg class="courbe" id="courbe-{@id}" xmlns="http://www.w3.org/2000/svg"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
