<?xml version="1.0" encoding="UTF-8"?>
<!-- The graph page of a measurement recording: one graph per channel, drawn as SVG along the
     time of the recording, with the texts of its discrete axis. The recording goes into the page
     as elements and attributes; the script reads them from the DOM. The keys of the screen call
     the page's functions with its context gContext. -->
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
          body { font-family: sans-serif; margin: 0.5em; }
          #mpm-entete { font-size: 0.95em; margin-bottom: 0.4em; }
          #mpm-entete span { margin-right: 1.5em; }
          #mpm-donnees { display: none; }
          /* The drawing scales to the width it is given: on the screen the window's, on paper
             the page's, so that every curve and the end time stay inside the page. */
          svg { width: 100%; height: auto; display: block; }
          .interruption { font-weight: bold; color: #c30; }
          @media print { body { margin: 0; } }
          .cadre { fill: #fff; stroke: #888; }
          .cadre.actif { stroke: #06c; stroke-width: 2; }
          .courbe { fill: none; stroke: #c30; stroke-width: 1.5; }
          .libelle { font-size: 13px; font-weight: bold; }
          .graduation { font-size: 11px; fill: #333; }
          .curseur { stroke: #060; stroke-width: 1.5; stroke-dasharray: 4 3; }
          .lecture { font-size: 11px; fill: #060; }
        </style>
      </head>
      <body class="langue-{$langue}">
        <div id="mpm-entete">
          <span><xsl:value-of select="substring(SaveAndPrint/date, 7, 2)"/>/<xsl:value-of select="substring(SaveAndPrint/date, 5, 2)"/>/<xsl:value-of select="substring(SaveAndPrint/date, 1, 4)"/>
            <xsl:text> </xsl:text><xsl:value-of select="substring(SaveAndPrint/heure, 1, 2)"/>:<xsl:value-of select="substring(SaveAndPrint/heure, 3, 2)"/></span>
          <span><xsl:value-of select="SaveAndPrint/vehicule"/></span>
          <!-- A VIN or an ECU that the diagnosis did not know is left out, not shown as the
               placeholder that the recording's name keeps in its place. -->
          <xsl:if test="SaveAndPrint/vin != 'VFxxxxxxxxxxxxxxx'">
            <span><xsl:value-of select="SaveAndPrint/vin"/></span>
          </xsl:if>
          <xsl:if test="SaveAndPrint/calculateur != 'UNDEFINED'">
            <span><xsl:value-of select="SaveAndPrint/calculateur"/></span>
          </xsl:if>
          <!-- A recording that a stop of the program cut says so. -->
          <xsl:if test="Interruption">
            <span class="interruption"><xsl:value-of select="rz:phrase(string(Interruption/@libelle))"/></span>
          </xsl:if>
        </div>
        <div id="mpm-donnees" data-duree="{@duree}" data-periode="{@periode}">
          <xsl:for-each select="voie">
            <div class="voie" data-id="{@id}" data-libelle="{rz:phrase(string(@libelle))}" data-unite="{rz:phrase(string(@unite))}">
              <xsl:for-each select="intervalle">
                <span class="intervalle" data-texte="{rz:phrase(string(@texte))}" data-b1="{@borne1}" data-b2="{@borne2}"/>
              </xsl:for-each>
              <xsl:for-each select="echantillon">
                <span class="e" data-t="{@t}" data-v="{@v}"/>
              </xsl:for-each>
            </div>
          </xsl:for-each>
        </div>
        <svg id="mpm-graphe" xmlns="http://www.w3.org/2000/svg"/>
        <script type="text/javascript"><![CDATA[
"use strict";
var SVG = "http://www.w3.org/2000/svg";

function LireDonnees() {
  var racine = document.getElementById("mpm-donnees");
  var voies = [];
  var tMax = Number(racine.getAttribute("data-duree")) || 0;
  var tMin = 0;
  var premier = true;
  var noeuds = racine.querySelectorAll("div.voie");
  for (var i = 0; i < noeuds.length; i++) {
    var n = noeuds[i];
    var voie = { libelle: n.getAttribute("data-libelle"), unite: n.getAttribute("data-unite"),
                 intervalles: [], points: [] };
    var iv = n.querySelectorAll("span.intervalle");
    for (var j = 0; j < iv.length; j++) {
      var a = Number(iv[j].getAttribute("data-b1")), b = Number(iv[j].getAttribute("data-b2"));
      if (isFinite(a) && isFinite(b))
        voie.intervalles.push({ texte: iv[j].getAttribute("data-texte"), bas: Math.min(a, b), haut: Math.max(a, b) });
    }
    var es = n.querySelectorAll("span.e");
    for (var k = 0; k < es.length; k++) {
      var t = Number(es[k].getAttribute("data-t"));
      var vt = es[k].getAttribute("data-v");
      var v = vt === "" ? NaN : Number(vt);
      if (!isFinite(t)) continue;
      voie.points.push({ t: t, v: v });
      if (premier || t < tMin) tMin = t;
      if (premier || t > tMax) tMax = t;
      premier = false;
    }
    voies.push(voie);
  }
  if (tMax <= tMin) tMax = tMin + 1;
  return { voies: voies, tMin: tMin, tMax: tMax };
}

var gContext = (function () {
  var d = LireDonnees();
  return { voies: d.voies, tMin: d.tMin, tMax: d.tMax, debut: d.tMin, fin: d.tMax,
           active: 0, agrandie: -1, curseurMin: null, curseurMax: null, modeCurseur: 0 };
})();

function Echelle(voie) {
  var bas = Infinity, haut = -Infinity;
  voie.points.forEach(function (p) { if (isFinite(p.v)) { bas = Math.min(bas, p.v); haut = Math.max(haut, p.v); } });
  voie.intervalles.forEach(function (iv) { bas = Math.min(bas, iv.bas); haut = Math.max(haut, iv.haut); });
  if (!isFinite(bas)) { bas = 0; haut = 1; }
  if (haut <= bas) { haut = bas + 1; bas = bas - 1; }
  return { bas: bas, haut: haut };
}

function Texte(parent, x, y, classe, contenu, ancre) {
  var t = document.createElementNS(SVG, "text");
  t.setAttribute("x", x); t.setAttribute("y", y); t.setAttribute("class", classe);
  if (ancre) t.setAttribute("text-anchor", ancre);
  t.textContent = contenu;
  parent.appendChild(t);
  return t;
}

function Ligne(parent, x1, y1, x2, y2, classe) {
  var l = document.createElementNS(SVG, "line");
  l.setAttribute("x1", x1); l.setAttribute("y1", y1); l.setAttribute("x2", x2); l.setAttribute("y2", y2);
  l.setAttribute("class", classe);
  parent.appendChild(l);
}

function ValeurA(voie, t) {
  var v = NaN;
  voie.points.forEach(function (p) { if (p.t <= t) v = p.v; });
  return v;
}

// The points of a channel's line between the times debut and fin: the samples with a value inside
// them and, where the line goes on beyond an edge of the window, the point where it crosses that
// edge (between the last sample before it and the first one after it), so that a zoomed line
// runs from edge to edge as it does on the whole recording.
function TraceDansLaFenetre(voie, debut, fin) {
  var avant = null, apres = null, dedans = [];
  voie.points.forEach(function (p) {
    if (!isFinite(p.v)) return;
    if (p.t < debut) { if (avant === null || p.t >= avant.t) avant = p; }
    else if (p.t > fin) { if (apres === null || p.t < apres.t) apres = p; }
    else dedans.push(p);
  });
  dedans.sort(function (a, b) { return a.t - b.t; });
  var Sur = function (a, b, t) { return { t: t, v: a.v + (b.v - a.v) * (t - a.t) / (b.t - a.t) }; };
  var premier = dedans.length ? dedans[0] : apres, dernier = dedans.length ? dedans[dedans.length - 1] : avant;
  if (avant && premier && premier.t > debut) dedans.unshift(Sur(avant, premier, debut));
  if (apres && dernier && dernier.t < fin) dedans.push(Sur(dernier, apres, fin));
  return dedans;
}

function TexteValeur(voie, v) {
  if (!isFinite(v)) return "";
  for (var i = voie.intervalles.length - 1; i >= 0; i--)
    if (v >= voie.intervalles[i].bas && v <= voie.intervalles[i].haut) return voie.intervalles[i].texte;
  return String(Math.round(v * 1000) / 1000);
}

function Dessiner(ctx) {
  var svg = document.getElementById("mpm-graphe");
  while (svg.firstChild) svg.removeChild(svg.firstChild);
  var largeur = Math.max(svg.clientWidth || 0, 400);
  var gauche = 150, droite = largeur - 20;
  var montrees = [];
  ctx.voies.forEach(function (v, i) { if (ctx.agrandie < 0 || ctx.agrandie === i) montrees.push(i); });
  var hauteur = ctx.agrandie < 0 ? 130 : 400;
  var span = ctx.fin - ctx.debut;
  if (span <= 0) span = 1;
  var X = function (t) { return gauche + (t - ctx.debut) * (droite - gauche) / span; };
  var y0 = 0;
  montrees.forEach(function (i) {
    var voie = ctx.voies[i];
    var e = Echelle(voie);
    var haut = y0 + 20, bas = y0 + hauteur - 20;
    var Y = function (v) { return bas - (v - e.bas) * (bas - haut) / (e.haut - e.bas); };
    var g = document.createElementNS(SVG, "g");
    g.setAttribute("data-voie", i);
    svg.appendChild(g);
    var cadre = document.createElementNS(SVG, "rect");
    cadre.setAttribute("x", gauche); cadre.setAttribute("y", haut);
    cadre.setAttribute("width", droite - gauche); cadre.setAttribute("height", bas - haut);
    cadre.setAttribute("class", i === ctx.active ? "cadre actif" : "cadre");
    g.appendChild(cadre);
    Texte(g, 4, y0 + 14, "libelle", voie.libelle + (voie.unite ? " (" + voie.unite + ")" : ""));
    if (voie.intervalles.length) {
      voie.intervalles.forEach(function (iv) { Texte(g, gauche - 4, Y((iv.bas + iv.haut) / 2) + 4, "graduation", iv.texte, "end"); });
    } else {
      Texte(g, gauche - 4, haut + 10, "graduation", String(e.haut), "end");
      Texte(g, gauche - 4, bas, "graduation", String(e.bas), "end");
    }
    Texte(g, gauche, bas + 14, "graduation", String(Math.round(ctx.debut)));
    Texte(g, droite, bas + 14, "graduation", String(Math.round(ctx.fin)), "end");
    var pts = [];
    TraceDansLaFenetre(voie, ctx.debut, ctx.fin).forEach(function (p) {
      pts.push(X(p.t).toFixed(1) + "," + Y(Math.max(e.bas, Math.min(e.haut, p.v))).toFixed(1));
    });
    var courbe = document.createElementNS(SVG, "polyline");
    courbe.setAttribute("points", pts.join(" "));
    courbe.setAttribute("class", "courbe");
    g.appendChild(courbe);
    [ctx.curseurMin, ctx.curseurMax].forEach(function (c) {
      if (c === null || c < ctx.debut || c > ctx.fin) return;
      Ligne(g, X(c), haut, X(c), bas, "curseur");
      Texte(g, X(c) + 3, haut + 12, "lecture", TexteValeur(voie, ValeurA(voie, c)));
    });
    y0 += hauteur;
  });
  svg.setAttribute("viewBox", "0 0 " + largeur + " " + Math.max(y0, 1));
  svg.setAttribute("preserveAspectRatio", "xMinYMin meet");
}

// The sample times shown, in order.
function Temps(ctx) {
  var vus = {};
  var liste = [];
  ctx.voies.forEach(function (v) { v.points.forEach(function (p) { if (!vus[p.t]) { vus[p.t] = 1; liste.push(p.t); } }); });
  liste.sort(function (a, b) { return a - b; });
  return liste;
}

function Deplacer(ctx, sens) {
  var temps = Temps(ctx);
  if (ctx.modeCurseur === 1 || ctx.modeCurseur === 2) {
    var cle = ctx.modeCurseur === 1 ? "curseurMin" : "curseurMax";
    var courant = ctx[cle] === null ? ctx.debut : ctx[cle];
    var suivant = courant;
    if (sens > 0) { for (var i = 0; i < temps.length; i++) if (temps[i] > courant) { suivant = temps[i]; break; } }
    else { for (var j = temps.length - 1; j >= 0; j--) if (temps[j] < courant) { suivant = temps[j]; break; } }
    ctx[cle] = suivant;
    if (suivant > ctx.fin || suivant < ctx.debut) {
      var largeur = ctx.fin - ctx.debut;
      ctx.debut = Math.max(ctx.tMin, Math.min(ctx.tMax - largeur, suivant - largeur / 2));
      ctx.fin = ctx.debut + largeur;
    }
  } else {
    var pas = (ctx.fin - ctx.debut) / 4;
    var debut = Math.max(ctx.tMin, Math.min(ctx.tMax - (ctx.fin - ctx.debut), ctx.debut + sens * pas));
    ctx.fin = debut + (ctx.fin - ctx.debut);
    ctx.debut = debut;
  }
  Dessiner(ctx);
}

function MinimizeMaximizeGraph(ctx) {
  ctx.agrandie = ctx.agrandie < 0 && ctx.voies.length ? ctx.active : -1;
  Dessiner(ctx);
}
function MoveMouseUp(ctx) {
  if (ctx.active > 0) ctx.active--;
  if (ctx.agrandie >= 0) ctx.agrandie = ctx.active;
  Dessiner(ctx);
}
function MoveMouseDown(ctx) {
  if (ctx.active < ctx.voies.length - 1) ctx.active++;
  if (ctx.agrandie >= 0) ctx.agrandie = ctx.active;
  Dessiner(ctx);
}
function MoveCursorRight(ctx) { Deplacer(ctx, 1); }
function MoveCursorLeft(ctx) { Deplacer(ctx, -1); }
function CursorMin(ctx) {
  ctx.modeCurseur = 1;
  if (ctx.curseurMin === null) ctx.curseurMin = ctx.debut;
  Dessiner(ctx);
}
function CursorMax(ctx) {
  ctx.modeCurseur = 2;
  if (ctx.curseurMax === null) ctx.curseurMax = ctx.fin;
  Dessiner(ctx);
}
function CursorClear(ctx) {
  ctx.modeCurseur = 0;
  ctx.curseurMin = null;
  ctx.curseurMax = null;
  Dessiner(ctx);
}
function ZoomReset(ctx) {
  ctx.debut = ctx.tMin;
  ctx.fin = ctx.tMax;
  CursorClear(ctx);
}
function ZoomPlus(ctx) {
  if (ctx.curseurMin !== null && ctx.curseurMax !== null && ctx.curseurMin !== ctx.curseurMax) {
    ctx.debut = Math.min(ctx.curseurMin, ctx.curseurMax);
    ctx.fin = Math.max(ctx.curseurMin, ctx.curseurMax);
  } else {
    var milieu = (ctx.debut + ctx.fin) / 2, demi = (ctx.fin - ctx.debut) / 4;
    if (demi > 0) { ctx.debut = milieu - demi; ctx.fin = milieu + demi; }
  }
  CursorClear(ctx);
}

window.addEventListener("resize", function () { Dessiner(gContext); });
Dessiner(gContext);
]]></script>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
