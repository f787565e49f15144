<?xml version="1.0" encoding="UTF-8"?>
<!-- The live page of a measurement being recorded: one row per channel with its label, its unit
     and a cell for its value (id "valeur-" and the channel number). The window pushes every value
     with updateValueEx(channel, text), both strings; the text is shown as it is, never as markup. -->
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
          table { border-collapse: collapse; width: 100%; }
          td { border: 1px solid #bbb; padding: 0.3em 0.6em; }
          td.valeur { text-align: right; font-weight: bold; }
        </style>
        <script>
          function updateValueEx(index, text) {
            var cell = document.getElementById('valeur-' + index);
            if (cell) cell.textContent = text;
          }
        </script>
      </head>
      <body class="langue-{$langue}">
        <table id="mpm-voies">
          <xsl:for-each select="voie">
            <tr data-id="{@id}">
              <td><xsl:value-of select="rz:phrase(string(@libelle))"/></td>
              <td class="valeur" id="valeur-{@id}"></td>
              <td><xsl:value-of select="rz:phrase(string(@unite))"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
