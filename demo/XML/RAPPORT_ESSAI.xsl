<?xml version="1.0" encoding="UTF-8"?>
<!-- A small report: a title and lines whose texts may hold phrase codes ("@P473-THESAU"). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:rz="urn:rz2000:phrase" exclude-result-prefixes="rz">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="langue" select="'FR'"/>
  <xsl:param name="iso" select="'FR'"/>
  <xsl:template match="/*">
    <html lang="{$iso}">
      <head>
        <title><xsl:value-of select="rz:phrase(string(TITRE))"/></title>
      </head>
      <body class="langue-{$langue}">
        <h1><xsl:value-of select="rz:phrase(string(TITRE))"/></h1>
        <table>
          <xsl:for-each select="LIGNE">
            <tr>
              <td><xsl:value-of select="rz:phrase(string(@libelle))"/></td>
              <td><xsl:value-of select="rz:phrase(string(.))"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
