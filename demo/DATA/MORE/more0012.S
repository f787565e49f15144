<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Graphique des paramètres du calculateur d'injection : identification, choix des paramètres, enregistrement, graphique, liste des enregistrements -->
<arbdiag numfich=more0012>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=993210>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<exec>
<lecturezi>
<par>
<phrase code=993211>
</phrase>
</par>
<famille>INJ
</famille>
<systeme>NRC16
</systeme>
<typemoteur>QV10
</typemoteur>
</lecturezi>
</exec>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<mpmgraphiques action="selection">
</mpmgraphiques>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<mpmgraphiques action="acquisition">
</mpmgraphiques>
</act>
<act poslig=5 poscol=1 destl=6 destc=1>
<mpmgraphiques action="restitution">
</mpmgraphiques>
</act>
<act poslig=6 poscol=1 destl=7 destc=1>
<mpmgraphiques action="list_graph">
</mpmgraphiques>
</act>
<result poslig=7 poscol=1>
<par>
<phrase code=993212>
</phrase>
</par>
</result>
</cel>
